// Picking a KV6581 in the main window opens its tabbed panel on the status page; the page
// shows what the device holds and the device keeps its name.

#include "mainwindow/CTaviselDlg.h"
#include "panels/kv6581/CKV6581_Output.h"
#include "panels/kv6581/CKV6581_Status.h"
#include "panels/kv6581/CMyKV6581.h"
#include "platform/MessageBox.h"
#include "simulator/KV6581Device.h"
#include "simulator/Simulation.h"
#include "tests/support/TemporaryCurrentDirectory.h"
#include "widgets/CButtonST.h"
#include "widgets/CColorButton.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Runs the whole path from scan to panel: open() puts a device into the simulation and scans for
// it, then pick() presses its button and returns the panel that appears.
class MainWindowKV6581 : public testing::Test {
protected:
    void open(const sim::DeviceSetup& setup) {
        // Other interfaces are present before the converter is added, yet the scan must still give
        // the converter button 1.
        simulation.addForeignInterfaces();
        device = simulation.add<sim::KV6581Device>(setup);
        window = std::make_unique<CTaviselDlg>(simulation.backend());
        // Replaced before the scan, so pauses requested through this hook return at once and the
        // tests do not sit through them.
        window->wait = [](std::chrono::milliseconds) {};
        window->show();
        window->OnScan();
    }
    CMyKV6581* pick() {
        window->deviceButton(1)->click();
        // The cast gives null when no panel opened or it is of another kind, so callers assert the
        // result first.
        return qobject_cast<CMyKV6581*>(window->currentPanel.data());
    }
    QString shown(CMyKV6581* panel, const char* field) {
        return panel->currentPage()->findChild<QLineEdit*>(field)->text();
    }

    // Declared first and so destroyed last: the window works on this simulation's backend until it
    // is gone.
    sim::Simulation simulation;
    std::shared_ptr<sim::KV6581Device> device;
    platform::ScopedMessageRecorder messages;
    std::unique_ptr<CTaviselDlg> window;
};

TEST_F(MainWindowKV6581, PickOpensThePanelOnTheStatusPage) {
    sim::DeviceSetup setup;
    // Bytes of the Western code page, where 0xE9 is é and 0x80 is the euro sign. The field must
    // show those characters, and the device must get the same bytes back after the name check.
    setup.name = "Caf\xE9 \x80";
    setup.avInput = 4;
    open(setup);
    // Changed after the scan but before the pick, so the texts below can only come from a read
    // made when the page opens.
    device->setSettings({0x83, 1, 0});

    CMyKV6581* panel = pick();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->geometry(), window->panelRect);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(qobject_cast<CKV6581_Status*>(panel->currentPage()));
    EXPECT_EQ(shown(panel, "nameEdit"), QString::fromUtf8("Caf\u00e9 \u20ac"));
    EXPECT_EQ(shown(panel, "inputEdit"), "PAL-M");
    EXPECT_EQ(shown(panel, "outputEdit"), "1080p29.97");
    EXPECT_EQ(shown(panel, "sdiOutputEdit"), "AV");
    // The audio setting is 0, which follows the SDI output; with AV chosen there it reads "Follow
    // AV".
    EXPECT_EQ(shown(panel, "sdiAudioEdit"), "Follow AV");
    EXPECT_EQ(device->name(), "Caf\xE9 \x80");
    EXPECT_TRUE(messages.shown().empty());

    QTest::mouseClick(panel->tabButton(2), Qt::LeftButton);
    EXPECT_TRUE(qobject_cast<CKV6581_Output*>(panel->currentPage()));

    // Picking the device again builds a new panel, on its status page.
    CMyKV6581* again = pick();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->chosenTab(), 1);
    EXPECT_TRUE(qobject_cast<CKV6581_Status*>(again->currentPage()));
}

// Through the main window as a user goes: a setting on each page reaches the device, and the
// settings file brings it back after the defaults.
TEST_F(MainWindowKV6581, SettingsThroughThePagesAndTheSettingsFile) {
    // Declared first so that it is in force before the window opens and until the settings have
    // been saved and loaded.
    TemporaryCurrentDirectory directory;
    open({});
    CMyKV6581* panel = pick();
    ASSERT_TRUE(panel);
    // The page is fetched after the click, since the one open before it no longer exists.
    auto choose = [&](int tab, const char* list, int row) {
        QTest::mouseClick(panel->tabButton(tab), Qt::LeftButton);
        panel->currentPage()->findChild<QComboBox*>(list)->setCurrentIndex(row);
    };
    auto press = [&](const char* button) {
        QTest::mouseClick(panel->currentPage()->findChild<CButtonST*>(button), Qt::LeftButton);
    };
    choose(2, "outputFormatList", 9);  // 1080i60
    choose(3, "overlaysList", 1);      // OFF
    // Row 9 arrives as code 0x06 without pressing Apply, because opening the status page left the
    // record in Auto Apply.
    EXPECT_EQ(device->settings().outputCode, 0x06);
    EXPECT_EQ(device->settings().overlays, 1);

    QTest::mouseClick(panel->tabButton(4), Qt::LeftButton);
    press("saveSettingsButton");
    press("loadDefaultsButton");
    // The defaults are zero for both settings, so the values seen after loading can only have come
    // from the file.
    EXPECT_EQ(device->settings().outputCode, 0);
    EXPECT_EQ(device->settings().overlays, 0);
    press("loadSettingsButton");
    EXPECT_EQ(device->settings().outputCode, 0x06);
    EXPECT_EQ(device->settings().overlays, 1);
    EXPECT_TRUE(messages.shown().empty());

    // Returning to the status page reads the device again, so its text confirms the restored 0x06.
    QTest::mouseClick(panel->tabButton(1), Qt::LeftButton);
    EXPECT_EQ(shown(panel, "outputEdit"), "1080i60");
}

TEST_F(MainWindowKV6581, DipWarningComesWithEveryPick) {
    sim::DeviceSetup setup;
    setup.pcControl = false;
    open(setup);
    ASSERT_TRUE(pick());
    ASSERT_TRUE(pick());
    // The fixture's recorder spans both picks, so one warning from each adds up to two.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].caption, "Err");
}

}  // namespace

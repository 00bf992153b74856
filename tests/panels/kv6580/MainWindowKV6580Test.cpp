// Picking a KV6580 in the main window opens its panel, and what the panel changes is what the
// device holds when it is picked again.

#include "mainwindow/CTaviselDlg.h"
#include "widgets/CColorButton.h"
#include "panels/kv6580/CMyKV6580.h"
#include "converters/kv6580/KV6580Reply.h"
#include "platform/MessageBox.h"
#include "simulator/KV6580Device.h"
#include "simulator/Simulation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Holds one simulated KV6580 and a main window on the same simulation. A test calls open once and
// then pick as often as it needs.
class MainWindowKV6580 : public testing::Test {
protected:
    // The device has to join the simulation before the scan, or the window has nothing to find.
    void open(const sim::DeviceSetup& setup) {
        simulation.addForeignInterfaces();
        device = simulation.add<sim::KV6580Device>(setup);
        window = std::make_unique<CTaviselDlg>(simulation.backend());
        window->show();
        window->OnScan();
    }
    // The cast gives null when the current panel is of another class or there is none, so the
    // tests assert the result before they use it.
    CMyKV6580* pick() {
        window->deviceButton(1)->click();
        return qobject_cast<CMyKV6580*>(window->currentPanel.data());
    }

    // The window is declared last and so destroyed first, while the simulation whose backend it
    // was given still exists.
    sim::Simulation simulation;
    std::shared_ptr<sim::KV6580Device> device;
    platform::ScopedMessageRecorder messages;
    std::unique_ptr<CTaviselDlg> window;
};

TEST_F(MainWindowKV6580, PickOpensThePanelAndItsChangesLast) {
    sim::DeviceSetup setup;
    setup.name = "Studio 3";
    open(setup);

    CMyKV6580* panel = pick();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->geometry(), window->panelRect);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->findChild<QLineEdit*>("nameEdit")->text(), "Studio 3");
    EXPECT_EQ(panel->findChild<QComboBox*>("scalingList")->currentText(), "1080p60");
    // End selects the last entry, 720p50, whose code is 0x04. Only a real change of row reaches
    // the device, and the list starts at 1080p60.
    QTest::keyClick(panel->findChild<QComboBox*>("scalingList"), Qt::Key_End);
    EXPECT_EQ(device->settings().scalingCode, 0x04);

    CMyKV6580* again = pick();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->findChild<QComboBox*>("scalingList")->currentText(), "720p50");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MainWindowKV6580, DipWarningComesWithEveryPick) {
    sim::DeviceSetup setup;
    setup.pcControl = false;
    open(setup);
    ASSERT_TRUE(pick());
    ASSERT_TRUE(pick());
    // Asserted, not expected, because the next line reads the second message by index.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].caption, "Err");
}

}  // namespace

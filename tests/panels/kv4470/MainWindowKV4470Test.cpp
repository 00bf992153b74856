// Picking a KV4470 in the main window: the panel opens on its status page after the check, and
// the check leaves the device with the name it had.

#include "mainwindow/CTaviselDlg.h"
#include "panels/kv4470/CKV4470_Ststus.h"
#include "panels/kv4470/CMyKV4470.h"
#include "converters/kv4470/KV4470Commands.h"
#include "platform/MessageBox.h"
#include "simulator/KV4470Device.h"
#include "simulator/Simulation.h"
#include "widgets/CButtonST.h"
#include "widgets/CColorButton.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <memory>

namespace {

using Commands = std::vector<uint8_t>;
// Read the state, send a changed name, read it back, send the held name again; a shorter list
// shows where the check stopped.
const Commands kCheck{kKV4470ReadAll, kKV4470SetName, kKV4470ReadAll, kKV4470SetName};

// Drives the main window against one simulated KV4470. A test calls open() to scan and pick() to
// open the panel, then compares the frames the device accepted with what the panel shows.
class MainWindowKV4470 : public testing::Test {
protected:
    // The wait hook has to be in place before a pick, as it stands in for the pauses of the check:
    // it notes the length asked for and returns at once. It also looks for a visible status page
    // at each pause, and one sighting keeps pageShownDuringCheck true.
    void open(const sim::DeviceSetup& setup = {}) {
        simulation.addForeignInterfaces();
        device = simulation.add<sim::KV4470Device>(setup);
        window = std::make_unique<CTaviselDlg>(simulation.backend());
        window->wait = [this](std::chrono::milliseconds pause) {
            waits.push_back(pause);
            for (auto* page : window->findChildren<CKV4470_Ststus*>()) pageShownDuringCheck |= page->isVisible();
        };
        window->show();
        window->OnScan();
    }
    // The click runs the whole check before it returns, so callers can look at the frames straight
    // away. The result is null when the current panel is not a CMyKV4470.
    CMyKV4470* pick() {
        window->deviceButton(1)->click();
        return qobject_cast<CMyKV4470*>(window->currentPanel.data());
    }
    // Byte 17 of a frame is its command code; the list keeps the order of acceptedFrames().
    Commands commands() const {
        Commands out;
        for (const auto& frame : device->acceptedFrames()) out.push_back(frame[17]);
        return out;
    }
    // Name text starts at byte 19 and is read up to its first zero byte, so an empty name still
    // counts as one entry.
    std::vector<std::string> namesSent() const {
        std::vector<std::string> out;
        for (const auto& frame : device->acceptedFrames())
            if (frame[17] == kKV4470SetName) out.emplace_back(reinterpret_cast<const char*>(&frame[19]));
        return out;
    }
    QString shown(CMyKV4470* panel, const char* name) const {
        return panel->currentPage()->findChild<QLineEdit*>(name)->text();
    }

    sim::Simulation simulation;
    std::shared_ptr<sim::KV4470Device> device;
    platform::ScopedMessageRecorder messages;
    // Declared after simulation and messages, so it is destroyed before the simulation whose
    // backend it uses.
    std::unique_ptr<CTaviselDlg> window;
    std::vector<std::chrono::milliseconds> waits;
    bool pageShownDuringCheck = false;
};

// One name and what should become of it. The probe differs from the held name in its first
// character: that becomes "!", or "@" when it already is "!". An empty name is probed with "abc".
struct NameCase {
    const char* what;
    std::string held;   // what the device holds (it keeps 65 bytes)
    std::string probe;  // the changed name the check sends
    QString shown;
};

class MainWindowKV4470Names : public MainWindowKV4470, public testing::WithParamInterface<NameCase> {};

TEST_P(MainWindowKV4470Names, PickChecksAndTheDeviceKeepsItsName) {
    const NameCase& c = GetParam();
    sim::DeviceSetup setup;
    setup.name = c.held;
    open(setup);
    CMyKV4470* panel = pick();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->geometry(), window->panelRect);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(qobject_cast<CKV4470_Ststus*>(panel->currentPage()));
    EXPECT_EQ(commands(), kCheck);
    EXPECT_EQ(namesSent(), (std::vector<std::string>{c.probe, c.held}));
    EXPECT_EQ(device->name(), c.held);
    EXPECT_EQ(shown(panel, "nameEdit"), c.shown);
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>(3, std::chrono::milliseconds(50)));
    EXPECT_FALSE(pageShownDuringCheck) << "the page shows once the check is done";
    EXPECT_TRUE(messages.shown().empty());
}

// Both ends are included: Bytes(0x80, 0xC0) gives 0xC0 - 0x80 + 1 = 65 bytes, as many as the
// device keeps. The counter is an int so that the loop can pass 0xFF and end.
std::string Bytes(int from, int to) {
    std::string bytes;
    for (int b = from; b <= to; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
}

// Expected text for raw name bytes. Only 0x80 to 0x9F need the table, for example 0x80 becomes
// U+20AC; other bytes are their own code point, so 0xC0 becomes U+00C0.
QString Windows1252(const std::string& bytes) {
    static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString text;
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        text += QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return text;
}

// The two runs of high bytes are 65 bytes each and together cover 0x80 to 0xFF.
INSTANTIATE_TEST_SUITE_P(
    Names, MainWindowKV4470Names,
    testing::Values(NameCase{"empty", "", "abc", "KV4470"}, NameCase{"one_character", "A", "!", "KV4470"},
                    NameCase{"exclamation", "!x", "@x", "!x"},
                    NameCase{"sixty_five", std::string(65, 'n'), "!" + std::string(64, 'n'),
                             QString(65, QChar('n'))},
                    NameCase{"high_bytes", Bytes(0x80, 0xC0), "!" + Bytes(0x81, 0xC0), Windows1252(Bytes(0x80, 0xC0))},
                    NameCase{"high_bytes_end", Bytes(0xBF, 0xFF), "!" + Bytes(0xC0, 0xFF), Windows1252(Bytes(0xBF, 0xFF))}),
    [](const auto& info) { return std::string(info.param.what); });

// A name longer than the device keeps: the device cuts it, and the check works on what it holds.
TEST_F(MainWindowKV4470, NameLongerThanTheDeviceKeeps) {
    sim::DeviceSetup setup;
    setup.name = std::string(200, 'w');
    open(setup);
    ASSERT_TRUE(pick());
    EXPECT_EQ(commands(), kCheck);
    EXPECT_EQ(device->name(), std::string(65, 'w'));
}

// The name given on the command line shows in the field as it was typed.
TEST_F(MainWindowKV4470, CommandLineNameShowsAsTyped) {
    std::string error;
    const auto options = sim::ParseSimulationArguments({"prog", "--simulate=kv4470:name=Caf\xc3\xa9 \xe2\x82\xac"}, error);
    ASSERT_TRUE(options) << error;
    open(options->devices[0]);
    CMyKV4470* panel = pick();
    ASSERT_TRUE(panel);
    EXPECT_EQ(shown(panel, "nameEdit"), QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac"));
    EXPECT_EQ(shown(panel, "inputEdit"), "1080p60") << "a signal by default";
}

// Tab 1 again does nothing; tab 3 then tab 1 reads and checks again; a new pick does too.
TEST_F(MainWindowKV4470, TabsThroughTheWindow) {
    open();
    CMyKV4470* panel = pick();
    ASSERT_TRUE(panel);
    panel->tabButton(1)->click();
    EXPECT_EQ(commands(), kCheck);
    panel->tabButton(3)->click();
    EXPECT_EQ(commands(), kCheck) << "opening a page sends nothing";
    panel->tabButton(1)->click();
    Commands twice = kCheck;
    twice.insert(twice.end(), kCheck.begin(), kCheck.end());
    EXPECT_EQ(commands(), twice);
    EXPECT_EQ(device->name(), "");
}

// Manual Apply is left whenever the status page opens.
TEST_F(MainWindowKV4470, StatusPageReturnsToAutoApply) {
    open();
    CMyKV4470* panel = pick();
    ASSERT_TRUE(panel);
    // Leaves the status page first, so that selecting page 1 below really opens it.
    panel->SelectKV4470Page(5);
    window->kv4470Status.applyMode = 1;
    window->kv4470Status.overlayItems[0] = 1;
    panel->SelectKV4470Page(1);
    EXPECT_EQ(window->kv4470Status.applyMode, 0);
    EXPECT_EQ(window->kv4470Status.overlayItems[0], 0);
}

// A change on a setting page reaches the device in Auto Apply and shows on the status page; in
// Manual Apply it stays in the record, and the status page shows the device's value again.
TEST_F(MainWindowKV4470, SettingsTravelThroughThePages) {
    open();
    CMyKV4470* panel = pick();
    ASSERT_TRUE(panel);
    const size_t afterCheck = device->acceptedFrames().size();

    panel->tabButton(2)->click();
    panel->currentPage()->findChild<QComboBox*>("outputList")->setCurrentIndex(2);
    EXPECT_EQ(device->acceptedFrames().size(), afterCheck + 1);
    EXPECT_EQ(device->settings().outputCode, 0x81);
    panel->tabButton(1)->click();
    EXPECT_EQ(shown(panel, "outputEdit"), "1080p59.94");

    // Set only now, because opening the status page has just put applyMode back to 0.
    window->kv4470Status.applyMode = 1;
    panel->tabButton(2)->click();
    // Counted anew, since the return to tab 1 ran the check and added its frames.
    const size_t before = device->acceptedFrames().size();
    panel->currentPage()->findChild<QComboBox*>("avOutputList")->setCurrentIndex(1);
    EXPECT_EQ(window->kv4470Status.avOutputType, 1);
    EXPECT_EQ(device->acceptedFrames().size(), before);
    panel->tabButton(1)->click();
    EXPECT_EQ(shown(panel, "avOutputEdit"), "NTSC");
    EXPECT_EQ(window->kv4470Status.applyMode, 0);
}

// Without an answer to the first read the check ends there: one command, one message, no name sent
// and no pause. The fields then show the zero state, with the model name for the missing name.
TEST_F(MainWindowKV4470, SilentDeviceWarnsOnceAndTheWindowComesBack) {
    sim::DeviceSetup setup;
    setup.faults.silent = true;
    open(setup);
    const auto start = std::chrono::steady_clock::now();
    CMyKV4470* panel = pick();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    ASSERT_TRUE(panel);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Please set DIP switches to \"Controls-PC\".");
    EXPECT_EQ(commands(), Commands{kKV4470ReadAll});
    EXPECT_EQ(shown(panel, "nameEdit"), "KV4470");
    EXPECT_EQ(shown(panel, "firmwareEdit"), "Ver 0.0.0.0");
    EXPECT_TRUE(waits.empty());
}

// With PC control off the device answers reads but ignores the new name. The second read therefore
// still gives "Booth" instead of "!ooth"; the check warns and skips the last command, as nothing
// has to be put back.
TEST_F(MainWindowKV4470, DipSwitchesOffShowTheDeviceNameAndRenameNothing) {
    sim::DeviceSetup setup;
    setup.name = "Booth";
    setup.pcControl = false;
    open(setup);
    CMyKV4470* panel = pick();
    ASSERT_TRUE(panel);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "Err");
    EXPECT_EQ(shown(panel, "nameEdit"), "Booth");
    EXPECT_EQ(device->name(), "Booth");
    EXPECT_EQ(commands(), (Commands{kKV4470ReadAll, kKV4470SetName, kKV4470ReadAll}));
}

}  // namespace

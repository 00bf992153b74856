// The function page on a test model: the KV6581 with a settings file of two rows, against a
// simulated KV6581 whose frames say what was sent.

#include "panels/common/CFunctionPage.h"
#include "converters/kv6581/KV6581Commands.h"
#include "converters/kv6581/KV6581Model.h"
#include "tests/converters/kv6581/SimulatedKV6581.h"
#include "platform/MessageBox.h"
#include "widgets/CButtonST.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace functionpage;

constexpr auto B = ControlKind::PushButton;
constexpr std::array<PageControl, 8> kTemplate{{
    {"settingLabel", ControlKind::Label, "Setting", {65, 46, 24, 8}},
    {kSettingList, ControlKind::List, "", {101, 41, 89, 12}},
    {kApply, B, "Apply", {221, 41, 75, 14}},
    {kSaveSettings, B, "Save Settings", {65, 113, 105, 16}},
    {kSaveCustom1, B, "Save to Custom1", {191, 113, 105, 16}},
    {kLoadSettings, B, "Load Settings", {65, 137, 105, 16}},
    {kSaveCustom2, B, "Save to Custom2", {191, 137, 105, 16}},
    {kLoadDefaults, B, "Load Defaults", {65, 161, 105, 16}},
}};

// Each row ties a settings file entry to a byte offset in KV6581Status. The names are what the
// file is searched for, so the spelling "Virtical" is part of the data.
const std::array<SettingRow, 2> kRows{{
    {"Page_Overlays", "Virtical Margin", offsetof(KV6581Status, verticalMargin)},
    {"Page_Func", "Configuration", offsetof(KV6581Status, applyMode)},
}};

// A copy of the KV6581's descriptor, so the apply-all bytes and Save to Custom stay those of the
// real model; only the trace name, settings file, rows and defaults are replaced.
const ConverterModel kModel = [] {
    ConverterModel model = kKV6581Model;
    model.traceName = "test";
    model.settingsFile = "userSettings_test.ini";
    model.settingRows = kRows;
    // Clears one field only, so the defaults are recognizable as "apply 0" and applyMode passes
    // through them unchanged.
    model.loadDefaults = [](ConverterState& s) { KV6581Record(s).verticalMargin = 0; };
    return model;
}();

// Counted from frame::kLongData, not from the start of the frame.
constexpr size_t kVerticalMarginByte = 4;  // in the apply-all's eight bytes

class FunctionPage : public testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's directory.
    fs::path dir = fs::path(testing::TempDir()) / ("function-page-" + std::to_string(::getpid()));
    // Taken when the fixture is constructed, before SetUp() changes the directory; TearDown() goes
    // back to it before deleting dir.
    QString previous = QDir::currentPath();
    SimulatedKV6581 kv;
    // The simulated device's own state, so what a test sets here is what the page works on.
    ControlPanelState& state = kv.state;
    platform::ScopedMessageRecorder messages;

    // What reached the device: "custom <slot>" and "apply <vertical margin>", reads left out.
    std::vector<std::string> sent() const {
        // Rebuilt from all frames accepted so far in the test, in order; nothing is cleared
        // between calls, so expectations list the whole history.
        std::vector<std::string> out;
        for (const auto& frame : kv.device->acceptedFrames()) {
            if (frame[frame::kCommand] == kKV6581SaveToCustom)
                out.push_back("custom " + std::to_string(frame[frame::kExtValue]));
            else if (frame[frame::kCommand] == kLongFrameClass && frame[frame::kLongSubCommand] == kLongSettingsSubCommand)
                out.push_back("apply " + std::to_string(frame[frame::kLongData + kVerticalMarginByte]));
        }
        return out;
    }

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The model names its settings file without a directory, so it lands in the current one.
        // Without this step the tests would read and write wherever the program was started.
        QDir::setCurrent(QString::fromStdString(dir.string()));
    }
    void TearDown() override {
        QDir::setCurrent(previous);
        fs::remove_all(dir);
    }
    std::unique_ptr<CFunctionPage> open() { return std::make_unique<CFunctionPage>(nullptr, state, kModel, kTemplate); }
};

// The list index is the mode: 1 is "Manual Apply" and shows the Apply button, 0 hides it. The page
// itself is never shown, hence isHidden(), which reports the button's own setting, where
// isVisible() would be false throughout.
TEST_F(FunctionPage, TheSettingListOnlyChangesTheModeAndTheApplyButton) {
    state.kv6581Status.applyMode = 1;
    auto page = open();
    auto* list = page->control<QComboBox>(kSettingList);
    EXPECT_EQ(list->currentText(), "Manual Apply");
    EXPECT_FALSE(page->control(kApply)->isHidden());
    list->setCurrentIndex(0);
    EXPECT_EQ(state.kv6581Status.applyMode, 0);
    EXPECT_TRUE(page->control(kApply)->isHidden());
    list->setCurrentIndex(1);
    EXPECT_FALSE(page->control(kApply)->isHidden());
    EXPECT_TRUE(sent().empty());
    // Every button wears the skin colours.
    for (auto* button : page->findChildren<CButtonST*>()) EXPECT_EQ(button->color(CButtonST::BkOut), 0x404040u);
}

// The frames arrive in the order of the clicks, each save with its slot number. The margin of 30
// does not appear, because Load Defaults sets the record to 0 before its apply-all is sent.
TEST_F(FunctionPage, ButtonsSendWhateverTheMode) {
    state.kv6581Status.verticalMargin = 30;
    auto page = open();
    page->control<CButtonST>(kSaveCustom2)->click();
    page->control<CButtonST>(kSaveCustom1)->click();
    page->control<CButtonST>(kLoadDefaults)->click();
    EXPECT_EQ(sent(), (std::vector<std::string>{"custom 2", "custom 1", "apply 0"}));
}

// Saving writes margin 42 and mode 1 and sends nothing. The defaults then send "apply 0", and
// loading puts 42 back and sends "apply 42".
TEST_F(FunctionPage, SaveDefaultsLoadBringsTheSettingsBack) {
    state.kv6581Status.verticalMargin = 42;
    state.kv6581Status.applyMode = 1;
    auto page = open();
    page->control<CButtonST>(kSaveSettings)->click();
    page->control<CButtonST>(kLoadDefaults)->click();
    // Changed behind the list's back, so that the 1 expected below can only come from the file.
    state.kv6581Status.applyMode = 0;
    page->control<CButtonST>(kLoadSettings)->click();
    EXPECT_EQ(sent(), (std::vector<std::string>{"apply 0", "apply 42"}));
    EXPECT_EQ(state.kv6581Status.applyMode, 1);
    EXPECT_TRUE(messages.shown().empty());
    // The list keeps what it showed until the page is opened again.
    EXPECT_EQ(page->control<QComboBox>(kSettingList)->currentText(), "Manual Apply");
}

// Loading without a usable file must not wipe the device: nothing changes, the user is told.
TEST_F(FunctionPage, LoadWithoutAUsableFileChangesAndSendsNothing) {
    // Round 0 has no file at all; round 1 has one that holds none of the model's rows. The
    // recorder keeps the messages of both rounds, hence the expected count of variant + 1.
    for (int variant = 0; variant < 2; ++variant) {
        if (variant == 1) std::ofstream(dir / "userSettings_test.ini") << "[Elsewhere]\nkey=3\n";
        state.kv6581Status.verticalMargin = 42;
        auto page = open();
        page->control<CButtonST>(kLoadSettings)->click();
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(state.kv6581Status.verticalMargin, 42);
        ASSERT_EQ(messages.shown().size(), static_cast<size_t>(variant + 1));
        EXPECT_TRUE(messages.shown().back().text.contains("userSettings_test.ini"));
        EXPECT_EQ(messages.shown().back().caption, "Load Settings");
    }
}

TEST_F(FunctionPage, AFailedSaveIsSaid) {
    // Opening a directory for writing fails even for root, which removing write permission would
    // not ensure.
    fs::create_directory(dir / "userSettings_test.ini");  // a directory where the file should be
    auto page = open();
    page->control<CButtonST>(kSaveSettings)->click();
    // ASSERT rather than EXPECT, because the next line indexes the first message and must not run
    // when there is none.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "Save Settings");
    EXPECT_TRUE(sent().empty());
}

}  // namespace

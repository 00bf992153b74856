#include "panels/kv6581/CKV6581_Func.h"
#include "panels/kv6581/CKV6581_Overlay.h"
#include "converters/common/ModelTransactions.h"
#include "converters/common/PcControlCheck.h"
#include "converters/kv6581/KV6581Model.h"
#include "converters/kv6581/KV6581Transactions.h"
#include "platform/MessageBox.h"
#include "tests/converters/kv6581/SimulatedKV6581.h"
#include "tests/support/TemporaryCurrentDirectory.h"
#include "widgets/CButtonST.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace functionpage;
using Bytes = std::vector<uint8_t>;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool operator==(const sim::KV6581Settings& a, const sim::KV6581Settings& b) {
    return Bytes{a.outputCode, a.sdiOutputSource, a.sdiAudioSource, a.overlays, a.verticalMargin, a.horizontalMargin,
                 a.imageFlip, a.freeze} == Bytes{b.outputCode, b.sdiOutputSource, b.sdiAudioSource, b.overlays,
                                                 b.verticalMargin, b.horizontalMargin, b.imageFlip, b.freeze};
}

// A function page on a simulated KV6581 whose state was read first, in an empty current
// directory of its own.
class CKV6581Func : public testing::Test {
protected:
    TemporaryCurrentDirectory directory;
    platform::ScopedMessageRecorder messages;
    std::unique_ptr<SimulatedKV6581> kv;
    std::unique_ptr<CKV6581_Func> page;

    void open(sim::KV6581Settings settings = {}, uint8_t applyMode = 0, uint8_t firmwareLo = 17) {
        sim::DeviceSetup setup;
        setup.firmware = std::make_pair(uint8_t{11}, firmwareLo);
        kv = std::make_unique<SimulatedKV6581>(setup);
        kv->device->setSettings(settings);
        RefreshModel(kv->state, kKV6581Model);
        kv->state.kv6581Status.applyMode = applyMode;
        page = std::make_unique<CKV6581_Func>(nullptr, kv->state);
        page->show();
    }
    void click(const char* button) { page->control<CButtonST>(button)->click(); }
    KV6581Status& record() { return kv->state.kv6581Status; }
    size_t framesAfterRead() const { return kv->device->acceptedFrames().size() - 1; }
};

TEST_F(CKV6581Func, TheFileHoldsTheNineKeysInTheirOrderAndNothingIsSent) {
    open({0x8C, 1, 2, 1, 42, 7, 3, 1}, 1);
    click(kSaveSettings);
    EXPECT_EQ(ReadAll(kKV6581SettingsFile),
              "[Page_Scale/Output]\r\nOutput Format=19\r\nOutput Source From=1\r\nAudio Source From=2\r\n"
              "[Page_Overlays]\r\nOverlays Enable=1\r\nVirtical Margin=42\r\nHoriznoal Margin=7\r\nMirror Image=3\r\n"
              "Screen Freeze=1\r\n"
              "[Page_Func]\r\nConfiguration=1\r\n");
    EXPECT_EQ(framesAfterRead(), 0u);
    EXPECT_TRUE(messages.shown().empty());
}

// Save, then the defaults, then load: what the device holds at each step, in both modes.
TEST_F(CKV6581Func, SaveDefaultsLoadRoundTripThroughTheDevice) {
    const sim::KV6581Settings saved{0x8C, 1, 2, 1, 42, 7, 3, 1};
    for (uint8_t applyMode : {0, 1}) {
        SCOPED_TRACE(applyMode);
        open(saved, applyMode);
        click(kSaveSettings);

        click(kLoadDefaults);
        EXPECT_TRUE(kv->device->settings() == sim::KV6581Settings{});
        EXPECT_EQ(kv->settingsFrames(), (std::vector<Bytes>{Bytes(8, 0)}));
        EXPECT_EQ(record().applyMode, applyMode) << "the defaults keep the mode";
        EXPECT_EQ(record().firmwareLo, 17);
        EXPECT_EQ(page->control<QComboBox>(kSettingList)->currentIndex(), applyMode);

        record().applyMode = 0;
        click(kLoadSettings);
        EXPECT_TRUE(kv->device->settings() == saved);
        EXPECT_EQ(kv->settingsFrames().back(), (Bytes{0x8C, 1, 2, 1, 42, 7, 3, 1}));
        EXPECT_EQ(record().outputFormat, 19);
        EXPECT_EQ(record().verticalMargin, 42);
        EXPECT_EQ(record().applyMode, applyMode) << "the mode comes back from the file";
        EXPECT_TRUE(kv->settingCommands().empty()) << "only the long settings frames";
        EXPECT_TRUE(messages.shown().empty());
    }
}

// The defaults put the eight settings to 0 and keep the mode, the firmware and the input.
TEST_F(CKV6581Func, LoadDefaultsZeroesTheEightSettingsOnly) {
    SimulatedKV6581 kv;
    kv.state.kv6581Status = {1, 11, 17, 64, 19, 1, 2, 1, 42, 7, 3, 1};
    LoadKV6581Defaults(kv.state);
    const KV6581Status& s = kv.state.kv6581Status;
    EXPECT_EQ(Bytes(reinterpret_cast<const uint8_t*>(&s), reinterpret_cast<const uint8_t*>(&s) + sizeof s),
              (Bytes{1, 11, 17, 64, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Save to Custom reaches the device in both modes and keeps what the device holds.
TEST_F(CKV6581Func, SaveToCustomInBothModes) {
    const sim::KV6581Settings held{0x05, 1, 0, 2, 10, 20, 1, 0};
    for (uint8_t applyMode : {0, 1}) {
        SCOPED_TRACE(applyMode);
        open(held, applyMode);
        click(kSaveCustom2);
        click(kSaveCustom1);
        EXPECT_EQ(kv->settingCommands(), (std::vector<std::pair<uint8_t, uint8_t>>{{0x87, 2}, {0x87, 1}}));
        EXPECT_TRUE(kv->device->customSlot(1) == held);
        EXPECT_TRUE(kv->device->customSlot(2) == held);
    }
}

// Without a usable file nothing changes, nothing is sent and the user is told which file.
TEST_F(CKV6581Func, LoadWithoutAUsableFileChangesNothing) {
    for (const char* content : {static_cast<const char*>(nullptr), "[Page_Other]\r\nOutput Format=3\r\n"}) {
        SCOPED_TRACE(content ? "foreign file" : "no file");
        if (content) std::ofstream(kKV6581SettingsFile, std::ios::binary) << content;
        open({0x8C, 1, 2, 1, 42, 7, 3, 1}, 1);
        const KV6581Status before = record();
        click(kLoadSettings);
        EXPECT_EQ(framesAfterRead(), 0u);
        EXPECT_EQ(std::memcmp(&before, &record(), sizeof before), 0);
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_TRUE(messages.shown().back().text.contains("userSettings_kv6581.ini"));
        EXPECT_EQ(messages.shown().back().caption, "Load Settings");
    }
}

TEST_F(CKV6581Func, AFailedSaveIsReported) {
    fs::create_directory(kKV6581SettingsFile);  // a directory where the file should be
    open();
    click(kSaveSettings);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "Save Settings");
    EXPECT_TRUE(messages.shown()[0].text.contains("userSettings_kv6581.ini"));
    EXPECT_EQ(framesAfterRead(), 0u);
}

// A file may hold any number: its low byte is loaded. A format row the firmware's list does
// not have goes out as Follow Input; other bytes go out as they are, and a page opened on
// what the device then holds shows no selection for them and sends nothing.
TEST_F(CKV6581Func, LoadedValuesBeyondTheListsAreSentSafely) {
    std::ofstream(kKV6581SettingsFile, std::ios::binary)
        << "[Page_Scale/Output]\r\nOutput Format=300\r\nOutput Source From=1\r\n"
           "[Page_Overlays]\r\nMirror Image=9\r\nScreen Freeze=-1\r\nVirtical Margin=  42abc\r\n";
    open();
    click(kLoadSettings);
    EXPECT_EQ(kv->settingsFrames(), (std::vector<Bytes>{{0x00, 1, 0, 0, 42, 0, 9, 255}}));
    EXPECT_EQ(record().imageFlip, 9);
    EXPECT_EQ(record().freeze, 255);

    const size_t frames = kv->device->acceptedFrames().size();
    CKV6581_Overlay overlay(nullptr, kv->state);
    overlay.show();
    EXPECT_EQ(overlay.control<QComboBox>("imageFlipList")->currentIndex(), -1);
    EXPECT_EQ(overlay.control<QComboBox>("freezeList")->currentIndex(), -1);
    EXPECT_EQ(kv->device->acceptedFrames().size(), frames);
}

// A row saved under the newer firmware's list is sent as the older list's row (its own code).
TEST_F(CKV6581Func, RowsAreSentByTheFirmwareInForce) {
    std::ofstream(kKV6581SettingsFile, std::ios::binary) << "[Page_Scale/Output]\r\nOutput Format=19\r\n";
    for (uint8_t firmwareLo : {16, 17}) {
        open({}, 0, firmwareLo);
        click(kLoadSettings);
        EXPECT_EQ(kv->settingsFrames().at(0).at(0), firmwareLo == 17 ? 0x8C : 19) << int(firmwareLo);
    }
}

}  // namespace

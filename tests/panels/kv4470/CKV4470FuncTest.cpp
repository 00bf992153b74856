/*
 * Tests the page that saves, loads and resets a KV4470's settings and chooses when changes are
 * sent, using a simulated device. The fixture gives the device its settings, reads them into the
 * shared record and opens the page on that record. A test then clicks a button and compares the
 * record, the settings the device holds and the log of commands sent. The single 0x50 at the head
 * of those logs is the fixture's own read, so whatever follows it was sent by the page. The panel
 * test at the end changes settings on several pages and expects them to leave together.
 */
#include "panels/kv4470/CKV4470_Func.h"
#include "panels/kv4470/CMyKV4470.h"
#include "converters/common/ModelTransactions.h"
#include "converters/common/PcControlCheck.h"
#include "converters/kv4470/KV4470Model.h"
#include "converters/kv4470/KV4470Transactions.h"
#include "platform/MessageBox.h"
#include "tests/converters/kv4470/SimulatedKV4470.h"
#include "tests/support/TemporaryCurrentDirectory.h"
#include "widgets/CButtonST.h"

#include <gtest/gtest.h>

#include <QComboBox>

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

// Binary mode keeps "\r\n" as two characters, so line ends can be compared exactly. A file that
// can't be opened gives an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The order is that of the data bytes in an apply-all frame, so a result can be compared directly
// with one from ApplyAllFrames.
Bytes Held(const sim::KV4470Settings& s) {
    return {s.outputCode, s.deEmbedSource, s.embedSource, s.colorSpace, s.avOutputType, s.overlays, s.verticalMargin,
            s.horizontalMargin};
}

// The eight data bytes of every apply-all frame the device accepted.
std::vector<Bytes> ApplyAllFrames(const SimulatedKV4470& kv) {
    std::vector<Bytes> out;
    // Byte 18 holds the number of data bytes and the data starts at byte 19: a count of 8 copies
    // bytes 19 to 26.
    for (const auto& f : kv.framesWith(0x5B)) out.emplace_back(f.begin() + 19, f.begin() + 19 + f[18]);
    return out;
}

class CKV4470Func : public testing::Test {
protected:
    TemporaryCurrentDirectory directory;
    platform::ScopedMessageRecorder messages;
    std::unique_ptr<SimulatedKV4470> kv;
    // Declared after kv, so at the end of a test the page goes before the state it was built on.
    std::unique_ptr<CKV4470_Func> page;

    void open(sim::KV4470Settings settings = {}, uint8_t applyMode = 0) {
        kv = std::make_unique<SimulatedKV4470>();
        kv->device->setSettings(settings);
        RefreshModel(kv->state, kKV4470Model);
        // Set after the read, so the page opens in the mode the test asked for, whatever the read
        // left there.
        kv->state.kv4470Status.applyMode = applyMode;
        page = std::make_unique<CKV4470_Func>(nullptr, kv->state);
        page->show();
    }
    void click(const char* button) { page->control<CButtonST>(button)->click(); }
    KV4470Status& record() { return kv->state.kv4470Status; }
};

TEST_F(CKV4470Func, AFreshFileIsTheKnownTextAndNothingIsSent) {
    open();
    click(kSaveSettings);
    // The spellings "Virtical" and "Horiznoal" are keys of the file format; the loading test below
    // uses them too.
    EXPECT_EQ(ReadAll(kKV4470SettingsFile),
              "[Page_Scale/Output]\r\nOutput Format=0\r\nHDMI Output Type=0\r\nCVBS Output Type=0\r\n"
              "[Page_Audio]\r\nAudio De-Embedding=0\r\nAudio Embedding=0\r\n"
              "[Page_Overlays]\r\nInput Format=0\r\nOutput Format=0\r\nAES/EBU Embedding=0\r\n"
              "AES/EBU De-Embedding=0\r\nAnalog Embedding=0\r\nAnalog De-Embedding=0\r\nOverlays Enable=0\r\n"
              "Virtical Margin=0\r\nHoriznoal Margin=0\r\n"
              "[Page_Func]\r\nConfiguration=0\r\n");
    EXPECT_EQ(kv->commands(), Bytes{0x50});
    EXPECT_TRUE(messages.shown().empty());
}

// Save, the defaults, load: what the device holds after each step. Row 2 of the 23-row list
// (firmware 44) goes out as code 0x81.
TEST_F(CKV4470Func, SaveDefaultsLoadRoundTripThroughTheDevice) {
    const sim::KV4470Settings saved{0x81, 5, 2, 1, 1, 2, 40, 60};
    open(saved, 1);
    // Only the record gets these flags, so their return after the load shows that they went
    // through the file.
    record().overlayItems = {1, 0, 1, 0, 0, 1};
    click(kSaveSettings);
    click(kLoadDefaults);
    // Parentheses make eight zeros; braces would make the two bytes 8 and 0.
    EXPECT_EQ(Held(kv->device->settings()), Bytes(8, 0));
    EXPECT_EQ(record().applyMode, 1) << "the defaults keep the mode";
    EXPECT_EQ(record().overlayItems, (std::array<uint8_t, 6>{}));
    // Moves the mode away from the saved 1, so the 1 expected after loading can only come from the
    // file.
    record().applyMode = 0;
    click(kLoadSettings);
    EXPECT_EQ(Held(kv->device->settings()), Held(saved));
    EXPECT_EQ(ApplyAllFrames(*kv), (std::vector<Bytes>{Bytes(8, 0), Held(saved)}));
    EXPECT_EQ(record().outputFormat, 2);
    EXPECT_EQ(record().overlayItems, (std::array<uint8_t, 6>{1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(record().applyMode, 1) << "the mode comes back from the file";
    EXPECT_EQ(page->control<QComboBox>(kSettingList)->currentIndex(), 1) << "the list keeps what it showed";
    EXPECT_TRUE(messages.shown().empty());
}

// Hand-written values: at most 7 characters, read like atoi, low eight bits kept.
TEST_F(CKV4470Func, HandWrittenValuesKeepTheirLowByte) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load. Section names in another case, blanks, quotes and mixed line ends must all be
    // accepted.
    std::ofstream(kKV4470SettingsFile) << "[page_overlays]\n Virtical Margin = \"300\"\nHoriznoal Margin=-1\n"
                                          "Overlays Enable=0x10\n[PAGE_AUDIO]\r\nAudio De-Embedding=1234567890\r\n";
    open({}, 0);
    click(kLoadSettings);
    // 300 - 256 = 44. Likewise -1 becomes 255, and "0x10" stops at the x and gives 0.
    EXPECT_EQ(record().verticalMargin, 44);
    EXPECT_EQ(record().horizontalMargin, 255);
    EXPECT_EQ(record().overlays, 0);
    // The ten digits are cut to 1234567, whose low byte is 135.
    EXPECT_EQ(record().deEmbedSource, 1234567 & 0xFF);
    EXPECT_EQ(ApplyAllFrames(*kv).size(), 1u);
}

// Without a usable file the device is not wiped: nothing is sent, the user is told.
TEST_F(CKV4470Func, LoadWithoutAFileChangesAndSendsNothing) {
    // Values other than zero, so that a wipe would show.
    open({0x03, 1, 1, 1, 1, 1, 30, 30});
    const KV4470Status before = record();
    click(kLoadSettings);
    EXPECT_EQ(kv->commands(), Bytes{0x50});
    EXPECT_EQ(record().verticalMargin, before.verticalMargin);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.contains(kKV4470SettingsFile));
}

// The custom slots and the hidden "Status Display" list reach the device in both modes.
TEST_F(CKV4470Func, CustomSlotsAndStatusDisplaySendWhateverTheMode) {
    for (uint8_t applyMode : {0, 1}) {
        open({}, applyMode);
        click(kSaveCustom2);
        page->control<QComboBox>("statusDisplayList")->setCurrentIndex(2);
        // 0x50 is the read made by open(), 0x57 the custom slot and 0x56 the overlays setting.
        EXPECT_EQ(kv->commands(), (Bytes{0x50, 0x57, 0x56})) << int(applyMode);
        EXPECT_EQ(kv->framesWith(0x57)[0][18], 2);
        EXPECT_EQ(kv->device->settings().overlays, 2);
        EXPECT_EQ(record().overlays, 2);
        EXPECT_TRUE(page->control("statusDisplayList")->isHidden());
    }
}

// Manual Apply across the panel: changes on the output, audio and overlays pages stay in the
// record; Apply sends them in one frame; coming back to the status tab discards nothing more
// than the device's own state replaces.
TEST(CKV4470ManualApply, ChangesOnThePagesGoOutInOneApplyFrame) {
    platform::ScopedMessageRecorder messages;
    SimulatedKV4470 kv;
    CMyKV4470 panel(nullptr, kv.state);
    panel.show();
    panel.SelectKV4470Page(5);
    panel.currentPage()->findChild<QComboBox*>(kSettingList)->setCurrentIndex(1);
    // Counted after the panel has opened and Manual Apply is chosen, so the status page's own
    // traffic is left out.
    const size_t before = kv.commands().size();
    panel.SelectKV4470Page(2);
    panel.currentPage()->findChild<QComboBox*>("outputList")->setCurrentIndex(2);
    panel.SelectKV4470Page(3);
    panel.currentPage()->findChild<QComboBox*>("deEmbedList")->setCurrentIndex(3);
    panel.SelectKV4470Page(4);
    panel.currentPage()->findChild<QComboBox*>("overlaysList")->setCurrentIndex(1);
    EXPECT_EQ(kv.commands().size(), before) << "Manual Apply holds every change";
    panel.SelectKV4470Page(5);
    panel.currentPage()->findChild<CButtonST*>(kApply)->click();
    ASSERT_EQ(kv.commands().size(), before + 1);
    // Output row 2 goes out as code 0x81, followed by de-embedding 3 and, in sixth place, overlays
    // 1; untouched settings stay 0.
    EXPECT_EQ(ApplyAllFrames(kv).back(), (Bytes{0x81, 3, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(Held(kv.device->settings()), (Bytes{0x81, 3, 0, 0, 0, 1, 0, 0}));
    panel.SelectKV4470Page(1);
    EXPECT_EQ(kv.state.kv4470Status.applyMode, 0) << "the status page returns to Auto Apply";
}

}  // namespace

/*
 * Drives the output page's three lists against a simulated KV6581 and compares three things: the
 * commands sent, the settings the device then holds and the record in the shared state. The device
 * is set up and read into the record before the page is built, since the page takes its first
 * selections from there. Apply mode 0 sends each choice at once, while mode 1 leaves it in the
 * record. The firmware's low byte decides which format list is shown and which codes go out.
 */
#include "panels/kv6581/CKV6581_Output.h"
#include "converters/common/ModelTransactions.h"
#include "converters/common/PcControlCheck.h"
#include "converters/kv6581/KV6581Model.h"
#include "converters/kv6581/KV6581Transactions.h"
#include "tests/converters/kv6581/SimulatedKV6581.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Commands = std::vector<std::pair<uint8_t, uint8_t>>;

// The high byte stays 11. A low byte of 16 gives the format list of 16 rows, 17 the one of 24.
sim::DeviceSetup Firmware(uint8_t lo) {
    sim::DeviceSetup setup;
    setup.firmware = std::make_pair(uint8_t{11}, lo);
    return setup;
}

// An output page opened on what a simulated KV6581 holds (the record read from it first).
struct OpenOutput {
    // Declared before the page, so it outlives the page that works on its state.
    SimulatedKV6581 kv;
    std::unique_ptr<CKV6581_Output> page;

    // The defaults give the newer firmware, all settings at 0 and Auto Apply.
    explicit OpenOutput(const sim::DeviceSetup& setup = Firmware(17), sim::KV6581Settings settings = {},
                        uint8_t applyMode = 0)
        : kv(setup) {
        // The settings must be in the device before the read, or the record and the page would
        // show the old ones.
        kv.device->setSettings(settings);
        RefreshModel(kv.state, kKV6581Model);
        // Set after the read, so that the read cannot undo it, and before the page is built.
        kv.state.kv6581Status.applyMode = applyMode;
        page = std::make_unique<CKV6581_Output>(nullptr, kv.state);
        page->resize(750, 540);
        page->show();
    }
    QComboBox* list(const char* name) const { return page->control<QComboBox>(name); }
    QStringList entries(const char* name) const {
        QStringList texts;
        for (int i = 0; i < list(name)->count(); ++i) texts << list(name)->itemText(i);
        return texts;
    }
};

// One choice in one list and where it must arrive. The row goes into the record and the value onto
// the wire; they can differ, as 720p23.98 is row 19 but code 0x8C. The member pointers let one
// test body check a different field for each case.
struct ListCase {
    const char* what;
    uint8_t firmwareLo;
    const char* list;
    int row;
    uint8_t command, value;
    uint8_t KV6581Status::* field;
    uint8_t sim::KV6581Settings::* deviceField;
};

const ListCase kListCases[] = {
    {"720p23.98 from firmware 17", 17, "outputFormatList", 19, 0x81, 0x8C, &KV6581Status::outputFormat,
     &sim::KV6581Settings::outputCode},
    {"625i50_Cut below firmware 17", 16, "outputFormatList", 15, 0x81, 0x0F, &KV6581Status::outputFormat,
     &sim::KV6581Settings::outputCode},
    {"AV", 17, "sdiOutputSourceList", 1, 0x82, 1, &KV6581Status::sdiOutputSource,
     &sim::KV6581Settings::sdiOutputSource},
    {"analog audio", 17, "sdiAudioSourceList", 2, 0x83, 2, &KV6581Status::sdiAudioSource,
     &sim::KV6581Settings::sdiAudioSource},
};

// Auto Apply: one extended frame per choice and the device holds it; Manual Apply: only the
// record changes.
TEST(CKV6581Output, EachListInBothModes) {
    // Each mode gets a fresh page and device, so no command or setting carries over. The page
    // opens at row 0 and a combo box signals only a changed index, so a case needs a row other
    // than 0.
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.what);
        {
            OpenOutput p(Firmware(c.firmwareLo));
            p.list(c.list)->setCurrentIndex(c.row);
            EXPECT_EQ(p.kv.settingCommands(), (Commands{{c.command, c.value}}));
            EXPECT_EQ(p.kv.device->settings().*c.deviceField, c.value);
            EXPECT_EQ(p.kv.state.kv6581Status.*c.field, c.row);
        }
        {
            OpenOutput p(Firmware(c.firmwareLo), {}, 1);
            p.list(c.list)->setCurrentIndex(c.row);
            EXPECT_TRUE(p.kv.settingCommands().empty());
            // Still the 0 it was opened with, as nothing was sent.
            EXPECT_EQ(p.kv.device->settings().*c.deviceField, 0);
            EXPECT_EQ(p.kv.state.kv6581Status.*c.field, c.row);
            EXPECT_EQ(p.kv.state.kv6581Status.applyMode, 1);
        }
    }
}

// The page sends first and stores afterwards: a device that ignores the computer (DIP
// switches elsewhere) answers with its old state, and the record still takes the choice.
TEST(CKV6581Output, TheChoiceIsStoredAfterTheDevicesAnswer) {
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.what);
        sim::DeviceSetup setup = Firmware(c.firmwareLo);
        setup.pcControl = false;
        OpenOutput p(setup);
        p.list(c.list)->setCurrentIndex(c.row);
        // One command went out even though the device does not act on it.
        EXPECT_EQ(p.kv.settingCommands().size(), 1u);
        EXPECT_EQ(p.kv.device->settings().*c.deviceField, 0);
        // For row 19 the device still answers 0. Storing before sending would let that answer
        // overwrite the 19.
        EXPECT_EQ(p.kv.state.kv6581Status.*c.field, c.row);
    }
}

TEST(CKV6581Output, TheFormatListFollowsTheFirmware) {
    // Only the output code is given; the other settings stay 0. Code 0x85 must come back as row 8,
    // 1080p23.98.
    OpenOutput newer(Firmware(17), {0x85});
    EXPECT_EQ(newer.entries("outputFormatList"),
              (QStringList{"Follow Input", "1080p60", "1080p59.94", "1080p50", "1080p30", "1080p29.97", "1080p25",
                           "1080p24", "1080p23.98", "1080i60", "1080i59.94", "1080i50", "720p60", "720p59.94",
                           "720p50", "720p30", "720p29.97", "720p25", "720p24", "720p23.98", "625i50", "525i60",
                           "525i59.94", "625i50_Cut"}));
    EXPECT_EQ(newer.list("outputFormatList")->currentText(), "1080p23.98");

    OpenOutput older(Firmware(16), {0x05});
    EXPECT_EQ(older.entries("outputFormatList"),
              (QStringList{"Follow Input", "1080p60", "1080p50", "1080p30", "1080p25", "1080p24", "1080i60", "1080i50",
                           "720p60", "720p50", "720p30", "720p25", "720p24", "625i50", "525i60", "625i50_Cut"}));
    // Code 0x05 is row 5 here, since the older list has no fractional rates in between.
    EXPECT_EQ(older.list("outputFormatList")->currentText(), "1080p24");
    EXPECT_EQ(older.entries("sdiOutputSourceList"), (QStringList{"HDMI", "AV"}));
    EXPECT_TRUE(older.kv.settingCommands().empty());
}

// A record value that no row has (a settings file may hold any byte) shows no selection, and
// opening the page still sends nothing.
TEST(CKV6581Output, ValuesWithoutARowShowNoSelection) {
    // The first case is one past the end of each list: format 24 of rows 0 to 23, source 2 of 0 to
    // 1, audio 3 of 0 to 2. Source 2 still names the audio entry "Follow AV". The last case is the
    // highest valid row of each list.
    const struct {
        uint8_t firmwareLo;
        KV6581Status record;
        int format, source, audio;
        const char* audioEntry0;
    } cases[] = {
        {17, {0, 11, 17, 0, 24, 2, 3}, -1, -1, -1, "Follow AV"},
        {16, {0, 11, 16, 0, 16, 0, 255}, -1, 0, -1, "Follow HDMI"},
        {16, {0, 11, 16, 0, 15, 1, 2}, 15, 1, 2, "Follow AV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.outputFormat);
        SimulatedKV6581 kv(Firmware(c.firmwareLo));
        // The record is written directly, without a read, so the device must have accepted no
        // frame at all.
        kv.state.kv6581Status = c.record;
        CKV6581_Output page(nullptr, kv.state);
        page.show();
        EXPECT_EQ(page.control<QComboBox>("outputFormatList")->currentIndex(), c.format);
        EXPECT_EQ(page.control<QComboBox>("sdiOutputSourceList")->currentIndex(), c.source);
        EXPECT_EQ(page.control<QComboBox>("sdiAudioSourceList")->currentIndex(), c.audio);
        EXPECT_EQ(page.control<QComboBox>("sdiAudioSourceList")->itemText(0), c.audioEntry0);
        EXPECT_TRUE(kv.device->acceptedFrames().empty());
    }
}

// Entry 0 of the audio list names the video source; the audio row stays, and the refill
// itself sends nothing.
TEST(CKV6581Output, TheAudioListFollowsTheVideoSource) {
    for (uint8_t applyMode : {0, 1}) {
        SCOPED_TRACE(applyMode);
        // The audio source starts at row 1, so a refill that fell back to row 0 would be noticed.
        OpenOutput p(Firmware(17), {0, 0, 1}, applyMode);
        auto* audio = p.list("sdiAudioSourceList");
        EXPECT_EQ(p.entries("sdiAudioSourceList"),
                  (QStringList{"Follow HDMI", "AES/EBU Audio Input", "Analog Audio Input"}));
        EXPECT_EQ(audio->currentIndex(), 1);

        p.list("sdiOutputSourceList")->setCurrentIndex(1);
        EXPECT_EQ(p.entries("sdiAudioSourceList"), (QStringList{"Follow AV", "AES/EBU Audio Input", "Analog Audio Input"}));
        EXPECT_EQ(audio->currentIndex(), 1);
        p.list("sdiOutputSourceList")->setCurrentIndex(0);
        EXPECT_EQ(audio->itemText(0), "Follow HDMI");
        EXPECT_EQ(audio->currentIndex(), 1);

        // Only the two source changes may appear. A refill that signalled its own index changes
        // would add audio commands, 0x83, between them.
        const Commands sources{{0x82, 1}, {0x82, 0}};
        EXPECT_EQ(p.kv.settingCommands(), applyMode == 0 ? sources : Commands{});
        EXPECT_EQ(p.kv.state.kv6581Status.sdiAudioSource, 1);
    }
}

TEST(CKV6581Output, EnterOnAListDoesNothing) {
    OpenOutput p;
    auto* format = p.list("outputFormatList");
    format->setFocus();
    // Return is the main key and Enter the one on the keypad; Qt reports them as different keys,
    // so both are tried. Neither may close the page or change the row.
    QTest::keyClick(format, Qt::Key_Return);
    QTest::keyClick(format, Qt::Key_Enter);
    EXPECT_TRUE(p.page->isVisible());
    EXPECT_EQ(format->currentIndex(), 0);
    EXPECT_TRUE(p.kv.settingCommands().empty());
}

}  // namespace

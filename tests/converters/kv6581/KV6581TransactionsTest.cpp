/*
 * Drives the KV6581's refresh, name and apply-all transactions against the simulated device and
 * compares the accepted frames with reports assembled by hand. The panel's record holds output
 * format rows, whereas the wire carries codes, and the firmware number decides how one becomes the
 * other. Refresh fills the record from a reply, while sending a name or applying all settings goes
 * the other way. Several tests silence the device so that a reply cannot hide what the transaction
 * itself did to the record.
 */
#include "converters/kv6581/KV6581Commands.h"
#include "converters/common/ModelTransactions.h"
#include "converters/common/PcControlCheck.h"
#include "converters/kv6581/KV6581Model.h"
#include "converters/kv6581/KV6581Transactions.h"
#include "tests/converters/kv6581/SimulatedKV6581.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A whole 577-byte report, written out here rather than with the program's builders: the
// envelope, `area` from byte 17 on, zeros, the checksum of bytes 0..529 and the end marker.
Bytes Report(const Bytes& area) {
    Bytes report(577, 0);
    const Bytes header = {0x00, 0xA5, 0x6C, 0x14, 0x02, 0x81, 0x01, 0x03};
    std::copy(header.begin(), header.end(), report.begin());
    std::copy(area.begin(), area.end(), report.begin() + 17);
    unsigned sum = 0;
    for (size_t i = 0; i < 530; ++i) sum += report[i];
    // The sum is stored low byte first and must be taken after the area is copied in, since it
    // covers both header and area.
    report[530] = static_cast<uint8_t>(sum & 0xFF);
    report[531] = static_cast<uint8_t>((sum >> 8) & 0xFF);
    report[532] = 0xAE;
    return report;
}

// Sets only the field that selects the format list; the rest keep their defaults.
KV6581Status WithFirmware(uint8_t firmwareLo) {
    KV6581Status status;
    status.firmwareLo = firmwareLo;
    return status;
}

TEST(KV6581FormatCode, RowToCodeByTheFirmware) {
    // Up to firmware 16 the row passes through unchecked, even 30 or 200. From 17 on it is an
    // index into the code table, so row 19 becomes 0x8C.
    const struct {
        uint8_t firmwareLo, row, code;
    } cases[] = {
        {16, 5, 5},      {16, 15, 15},    {16, 30, 30},    {0, 200, 200},  // the row is the code
        {17, 0, 0x00},   {17, 2, 0x81},   {17, 19, 0x8C},  {17, 20, 0x0D}, {255, 23, 0x0F},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KV6581FormatCode(WithFirmware(c.firmwareLo), c.row), c.code) << int(c.firmwareLo) << " " << int(c.row);
}

// A row beyond the 24-row list (a settings file can hold any byte) goes out as Follow Input.
TEST(KV6581FormatCode, RowWithoutACodeSendsFollowInputAndSaysSo) {
    for (const uint8_t row : {24, 100, 255}) {
        testing::internal::CaptureStdout();
        // 0x00 is also the proper code of row 0, so only the printed message shows that the row
        // had no code. The capture has to be closed in each pass before the next one starts.
        EXPECT_EQ(KV6581FormatCode(WithFirmware(17), row), 0x00) << int(row);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("has no format code; sending 0 (Follow Input)"),
                  std::string::npos);
    }
}

TEST(KV6581Refresh, ReadsTheDeviceAndReturnsToAutoApply) {
    SimulatedKV6581 kv(SimulatedKV6581::Named("Truck 2"));
    // The first value is the wire code, expected back as row 19. The second selects AV as the SDI
    // source, so the reply reports the AV input format set on the next line.
    kv.device->setSettings({0x8C, 1, 2, 1, 30, 40, 2, 1});
    kv.device->setAvInputFormat(3);
    kv.state.kv6581Status.applyMode = 1;

    RefreshModel(kv.state, kKV6581Model);

    const KV6581Status& s = kv.state.kv6581Status;
    EXPECT_EQ(s.applyMode, 0);
    EXPECT_EQ(s.firmwareHi, 11);
    EXPECT_EQ(s.firmwareLo, 17);
    EXPECT_EQ(s.outputFormat, 19);
    EXPECT_EQ(s.inputFormat, 3);
    EXPECT_EQ(s.sdiOutputSource, 1);
    EXPECT_EQ(s.sdiAudioSource, 2);
    EXPECT_EQ(s.overlays, 1);
    EXPECT_EQ(s.verticalMargin, 30);
    EXPECT_EQ(s.horizontalMargin, 40);
    EXPECT_EQ(s.imageFlip, 2);
    EXPECT_EQ(s.freeze, 1);
    EXPECT_EQ(kv.state.kv6581Name, u"Truck 2");
    ASSERT_EQ(kv.device->acceptedFrames().size(), 1u);
    // One read request is the entire traffic of a refresh: command 0x80, the marker C9 F0, the
    // command again and a zero value.
    EXPECT_EQ(Bytes(kv.device->acceptedFrames()[0]), Report({0x80, 0xC9, 0xF0, 0x80, 0x00}));
}

TEST(KV6581Refresh, NoAnswerLeavesTheZeroStateAndNoName) {
    sim::DeviceSetup setup = SimulatedKV6581::Named("Hidden");
    setup.faults.silent = true;
    SimulatedKV6581 kv(setup);
    // Every field gets a different nonzero value, so a field that is not cleared shows up.
    kv.state.kv6581Status = KV6581Status{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    kv.state.kv6581Name = u"stale";
    RefreshModel(kv.state, kKV6581Model);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&kv.state.kv6581Status);
    // Comparing with twelve zeros also pins the record at twelve one-byte fields without padding,
    // which the memcmp in the apply-all test relies on.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof(KV6581Status)), std::vector<uint8_t>(12, 0));
    EXPECT_TRUE(kv.state.kv6581Name.empty());
}

struct NameFrameCase {
    const char* what;
    std::u16string name;
    Bytes area;          // the frame from byte 17 on
    std::string stored;  // what the device holds afterwards
};

TEST(KV6581Name, LongDataFramesByteForByte) {
    const std::string longName(200, 'x');
    // The third byte counts the name, its closing zero and four more: "abc" gives 3 + 1 + 4 =
    // 0x08, and the cut name 127 + 1 + 4 = 132.
    Bytes longArea = {0x8A, 0xF9, 128 + 4, 0x09, 0x8A};
    longArea.insert(longArea.end(), 127, 'x');
    longArea.push_back(0);
    const NameFrameCase cases[] = {
        {"empty", u"", {0x8A, 0xF9, 0x05, 0x09, 0x8A, 0x00}, ""},
        {"abc", u"abc", {0x8A, 0xF9, 0x08, 0x09, 0x8A, 0x61, 0x62, 0x63, 0x00}, "abc"},
        {"code page", u"Caf\u00e9 \u20ac", {0x8A, 0xF9, 0x0B, 0x09, 0x8A, 'C', 'a', 'f', 0xE9, ' ', 0x80, 0x00},
         "Caf\xE9 \x80"},
        {"cut to the staging area", std::u16string(200, u'x'), longArea, std::string(127, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with a name, so that the empty case shows a zero-length name really clears it.
        SimulatedKV6581 kv(SimulatedKV6581::Named("old"));
        kv.state.kv6581Name = c.name;
        SendModelName(kv.state, kKV6581Model);
        ASSERT_EQ(kv.device->acceptedFrames().size(), 1u);
        EXPECT_EQ(Bytes(kv.device->acceptedFrames()[0]), Report(c.area));
        EXPECT_EQ(kv.device->name(), c.stored);
    }
}

// What the device holds comes back as the same characters and goes out as the same bytes.
TEST(KV6581Name, EveryByteSurvivesARoundTrip) {
    // Leaves out 0, which ends a name in the frame, and '#', which ends it in a reply. The
    // remaining 254 bytes split into two names of 127, the longest that can be sent.
    std::string every;
    for (int b = 1; b < 256; ++b)
        if (b != '#') every.push_back(static_cast<char>(b));
    for (const std::string& name : {std::string("Caf\xE9 \x80\x81\x8D\x8F\x90\x9D\xFF"), every.substr(0, 127),
                                    every.substr(127)}) {
        SimulatedKV6581 kv(SimulatedKV6581::Named(name));
        RefreshModel(kv.state, kKV6581Model);
        // Clears the device's copy, so the name found afterwards must have come from the frame and
        // not from the setup.
        kv.device->setName("");
        SendModelName(kv.state, kKV6581Model);
        EXPECT_EQ(kv.device->name(), name);
    }
}

TEST(KV6581ApplyAll, LongSettingsFramesByteForByte) {
    const struct {
        const char* what;
        uint8_t firmwareLo, outputFormat;
        uint8_t sentCode;
    } cases[] = {
        {"16-row list: the row itself", 16, 5, 5},
        {"24-row list: the table's code", 17, 2, 0x81},
        {"24-row list, last row", 17, 23, 0x0F},
        {"a row beyond the list: Follow Input", 17, 24, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::DeviceSetup setup;
        setup.faults.silent = true;  // no reply, so that the record shows what apply-all left
        SimulatedKV6581 kv(setup);
        KV6581Status& s = kv.state.kv6581Status;
        // Fields in order: apply mode, firmware high and low, input format, output format, then
        // the seven settings that follow the output code in the frame.
        s = KV6581Status{1, 11, c.firmwareLo, 60, c.outputFormat, 1, 2, 1, 25, 75, 3, 1};
        const KV6581Status before = s;
        ApplyAll(kv.state, kKV6581Model);
        ASSERT_EQ(kv.device->acceptedFrames().size(), 1u);
        EXPECT_EQ(Bytes(kv.device->acceptedFrames()[0]),
                  Report({0x8A, 0xF9, 0x0C, 0x09, 0x8B, c.sentCode, 1, 2, 1, 25, 75, 3, 1}));
        // The record must keep the row even where a different code was sent: row 2 goes out as
        // 0x81 but stays 2.
        EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0) << "the record is left alone";
        EXPECT_EQ(kv.device->settings().outputCode, c.sentCode);
        EXPECT_EQ(kv.device->settings().freeze, 1);
    }
}

// The reply to apply-all is decoded like any other; applyMode stays.
TEST(KV6581ApplyAll, TheReplyRefreshesTheRecord) {
    SimulatedKV6581 kv;
    kv.device->setHdmiInputFormat(60);
    KV6581Status& s = kv.state.kv6581Status;
    // The input format starts at 0, so the 60 below has to come from the reply. SDI source 0 makes
    // the device report its HDMI format.
    s = KV6581Status{1, 11, 17, 0, 19, 0, 1, 2, 10, 20, 1, 0};
    ApplyAll(kv.state, kKV6581Model);
    EXPECT_EQ(kv.device->settings().outputCode, 0x8C);
    EXPECT_EQ(s.applyMode, 1);
    // Row 19 went out as 0x8C and the reply's 0x8C was turned back into 19.
    EXPECT_EQ(s.outputFormat, 19);
    EXPECT_EQ(s.inputFormat, 60);
    EXPECT_EQ(s.overlays, 2);
}

}  // namespace

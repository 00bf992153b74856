// The KV4470's record, transactions and texts, against a simulated KV4470 where a device is
// needed.

#include "devicelink/ReplyDispatch.h"
#include "converters/kv4470/KV4470Commands.h"
#include "converters/kv4470/KV4470Texts.h"
#include "converters/common/ModelTransactions.h"
#include "converters/common/PcControlCheck.h"
#include "converters/kv4470/KV4470Model.h"
#include "converters/kv4470/KV4470Transactions.h"
#include "converters/kv4470/KV4470Reply.h"
#include "tests/converters/kv4470/SimulatedKV4470.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Builds a reply as it lies in the buffer: the magic at [1] and [2], the command at [18] and the
// settings from [19] on. In frames sent to the device the command is at [17], one place earlier.
// The name field from [30] on stays zero, so it has no opening mark.
ReplyBuffer Reply(uint8_t firmwareLo, uint8_t outputCode) {
    ReplyBuffer reply{};
    reply[1] = 0xA5;
    reply[2] = 0x6C;
    reply[18] = 0x50;
    reply[19] = 12;
    reply[20] = firmwareLo;
    reply[21] = 31;
    reply[22] = outputCode;
    // Gives [23] to [29] the values 3 to 9, all different, so that two swapped fields show up.
    for (uint8_t i = 23; i <= 29; ++i) reply[i] = i - 20;
    return reply;
}

// The model table hands 0x50 replies to the KV4470 decoding and keeps its 65-character name.
TEST(KV4470Record, TheModelTableDecodesItsReply) {
    const ConverterModel* model = FindModelByReply(0x50);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->versionNumber, kModelKV4470);
    EXPECT_STREQ(model->name, "KV4470");
    EXPECT_EQ(model->decode, &DecodeKV4470Reply);
    // The name field starts right behind the last setting at [29].
    EXPECT_EQ(model->nameField.offset, 30u);
    EXPECT_EQ(model->nameField.capacity, 65u);
}

// The reply carries neither applyMode nor the overlay items, so decoding must leave both as the
// user set them. Clearing them is RefreshModel's part.
TEST(KV4470Record, ReplyFillsTheSettingsButNeverApplyModeOrOverlayItems) {
    ControlPanelState state;
    state.kv4470Status.applyMode = 1;
    state.kv4470Status.overlayItems = {1, 0, 1, 0, 1, 1};
    // Firmware 43 is below 44, so code 0x0F is taken as row 15 without the format index table.
    ReplyBuffer reply = Reply(43, 0x0F);
    ASSERT_TRUE(state.decodeReply(0x50, reply));
    const KV4470Status& s = state.kv4470Status;
    EXPECT_EQ(s.applyMode, 1);
    EXPECT_EQ(s.overlayItems, (std::array<uint8_t, 6>{1, 0, 1, 0, 1, 1}));
    EXPECT_EQ(s.firmwareHi, 12);
    EXPECT_EQ(s.firmwareLo, 43);
    EXPECT_EQ(s.inputFormat, 31);
    EXPECT_EQ(s.outputFormat, 15);
    EXPECT_EQ(s.deEmbedSource, 3);
    EXPECT_EQ(s.embedSource, 4);
    EXPECT_EQ(s.colorSpace, 5);
    EXPECT_EQ(s.avOutputType, 6);
    EXPECT_EQ(s.overlays, 7);
    EXPECT_EQ(s.verticalMargin, 8);
    EXPECT_EQ(s.horizontalMargin, 9);
}

// The meaning of the output code depends on the firmware: 0x0F is row 15 for firmware 43 but row
// 22 for 200. The state is new in each case, so the firmware that picks the rule has to come from
// the same reply. The starting row 7 shows whether an unknown code left the row alone.
TEST(KV4470Record, OutputCodeBecomesARowByFirmware) {
    const struct {
        uint8_t firmwareLo, code, before, row;
    } cases[] = {
        {43, 0x0F, 7, 15},    // below 44 the row is the code
        {43, 0x85, 7, 0x85},
        {44, 0x81, 7, 2},     // from 44 on, through the format index table
        {44, 0x85, 7, 8},
        {44, 0x8C, 7, 23},    // a row that no list shows
        {44, 0x10, 7, 7},     // in no row: unchanged
        {200, 0x0F, 7, 22},
    };
    for (const auto& c : cases) {
        ControlPanelState state;
        state.kv4470Status.outputFormat = c.before;
        DecodeKV4470Reply(state, Reply(c.firmwareLo, c.code));
        // The casts to int make the message show numbers; a uint8_t would be printed as a
        // character.
        EXPECT_EQ(state.kv4470Status.outputFormat, c.row) << int(c.firmwareLo) << " " << int(c.code);
    }
}

// A name is taken only if the field opens with '#', and it ends at the next '#' or after 65
// characters. "##" is therefore a real, empty name that clears the old one, while a field without
// the opening mark keeps it.
TEST(KV4470Record, NameField) {
    const struct {
        const char* what;
        std::string field;  // from [30] on
        std::u16string name;
    } cases[] = {
        {"named", "#Rack A#", u"Rack A"},
        {"empty", "##", u""},
        {"no field", "xRack#", u"before"},
        {"seventy bytes without a closing mark", "#" + std::string(70, 'z'), std::u16string(65, u'z')},
    };
    for (const auto& c : cases) {
        ControlPanelState state;
        // A name that is not empty tells a kept name from a cleared one.
        state.kv4470Name = u"before";
        ReplyBuffer reply = Reply(44, 0);
        std::copy(c.field.begin(), c.field.end(), reply.begin() + 30);
        DecodeKV4470Reply(state, reply);
        EXPECT_EQ(state.kv4470Name, c.name) << c.what;
    }
}

// The way back from a list row to the code sent to the device. With firmware 44, row 2 gives 0x81,
// and decoding 0x81 gives row 2 again. Row 23 still has a code although no list shows it; 24 and
// above fall back to 0x00.
TEST(KV4470FormatCode, RowToDeviceCode) {
    const struct {
        uint8_t firmwareLo, row, code;
    } cases[] = {
        {43, 2, 2},   {44, 2, 0x81},   {44, 22, 0x0F}, {40, 22, 22}, {44, 0, 0x00}, {44, 23, 0x8C},
        {44, 8, 0x85}, {255, 21, 0x8E},
        {44, 24, 0x00}, {44, 255, 0x00},  // no table row: Follow Input
        {43, 0x85, 0x85},                 // below 44 the row is the device's own code
    };
    for (const auto& c : cases) {
        KV4470Status status;
        status.firmwareLo = c.firmwareLo;
        EXPECT_EQ(KV4470FormatCode(status, c.row), c.code) << int(c.firmwareLo) << " row " << int(c.row);
    }
}

// RefreshModel clears the record and the name before it reads. Decoding alone would leave
// applyMode and the overlay items untouched, so their zeros here come from that clearing.
TEST(KV4470Transactions, RefreshZeroesTheRecordAndReadsTheDevice) {
    sim::DeviceSetup setup;
    setup.name = "Rack A";
    setup.input = 16;
    SimulatedKV4470 kv(setup);
    kv.device->setSettings({0x81, 4, 1, 2, 1, 2, 30, 40});
    kv.state.kv4470Status.applyMode = 1;
    kv.state.kv4470Status.overlayItems = {1, 1, 1, 1, 1, 1};

    RefreshModel(kv.state, kKV4470Model);
    const KV4470Status& s = kv.state.kv4470Status;
    EXPECT_EQ(s.applyMode, 0);
    EXPECT_EQ(s.overlayItems, (std::array<uint8_t, 6>{}));
    EXPECT_EQ(s.inputFormat, 16);
    // Code 0x81 arrives as row 2, so the simulated device's default firmware is 44 or above; below
    // that the row would be 0x81 itself.
    EXPECT_EQ(s.outputFormat, 2);
    EXPECT_EQ(s.horizontalMargin, 40);
    EXPECT_EQ(kv.state.kv4470Name, u"Rack A");
    ASSERT_EQ(kv.commands(), std::vector<uint8_t>{kKV4470ReadAll});
    // Byte [18] is the payload length, and a read request has no payload.
    EXPECT_EQ(kv.device->acceptedFrames()[0][18], 0);

    // A device that does not answer leaves the zero record and no name.
    kv.device->setFaults({.silent = true});
    kv.state.kv4470Status.applyMode = 1;
    RefreshModel(kv.state, kKV4470Model);
    const KV4470Status zero{};
    // Compares the whole record at once, so a field added later is covered too.
    EXPECT_EQ(std::memcmp(&kv.state.kv4470Status, &zero, sizeof zero), 0);
    EXPECT_TRUE(kv.state.kv4470Name.empty());
}

// The name is converted to the ANSI code page and sent with its closing zero, which the length at
// [18] counts: "abc" goes out with length 4. The staging area holds 127 characters and the zero,
// so 200 characters are cut to 127, and the device then keeps 65 of them. The expected bytes are
// built with explicit lengths, since a plain literal would end at its first zero.
TEST(KV4470Transactions, NameGoesOutStagedWithItsZero) {
    const struct {
        const char* what;
        std::u16string name;
        std::string bytes;  // what goes out, the zero included
        std::string held;   // what the device keeps (65 bytes at most)
    } cases[] = {
        {"empty", u"", std::string(1, '\0'), ""},
        {"abc", u"abc", std::string("abc\0", 4), "abc"},
        {"code page", u"\u20ac\u00e9", std::string("\x80\xe9\0", 3), "\x80\xe9"},
        {"longer than the staging area", std::u16string(200, u'x'), std::string(127, 'x') + '\0', std::string(65, 'x')},
    };
    for (const auto& c : cases) {
        SimulatedKV4470 kv;
        kv.state.kv4470Name = c.name;
        SendModelName(kv.state, kKV4470Model);
        const auto frames = kv.framesWith(kKV4470SetName);
        ASSERT_EQ(frames.size(), 1u) << c.what;
        // Even an empty name has length 1, for the zero alone.
        EXPECT_EQ(frames[0][18], c.bytes.size()) << c.what;
        EXPECT_EQ(std::string(frames[0].begin() + 19, frames[0].begin() + 19 + c.bytes.size()), c.bytes) << c.what;
        EXPECT_EQ(frames[0][19 + c.bytes.size()], 0) << c.what;
        EXPECT_EQ(kv.device->name(), c.held) << c.what;
    }
}

// Only the output format is translated on the way out; the other seven settings are sent as the
// record holds them. applyMode, the firmware, the input format and the overlay items are not part
// of the payload.
TEST(KV4470Transactions, ApplyAllSendsTheEightSettings) {
    const struct {
        const char* what;
        uint8_t firmwareLo, outputFormat, code;
    } cases[] = {
        {"old firmware: the row itself", 43, 5, 5},
        {"new firmware: the table's code", 44, 2, 0x81},
        {"row 23", 44, 23, 0x8C},
        {"a row above 23 from a settings file", 44, 30, 0x00},
    };
    for (const auto& c : cases) {
        SimulatedKV4470 kv;
        // The device gets the firmware that the record holds, so the code sent and the reply that
        // comes back are handled by the same rule.
        kv.device->setFirmware(12, c.firmwareLo);
        KV4470Status& s = kv.state.kv4470Status;
        s = {1, 12, c.firmwareLo, 31, c.outputFormat, 7, 3, 2, 1, 2, 55, 66, {1, 1, 1, 1, 1, 1}};
        // A copy is needed because s refers to the live state, which the reply overwrites.
        const KV4470Status before = s;

        ApplyAll(kv.state, kKV4470Model);
        const auto frames = kv.framesWith(kKV4470ApplyAll);
        ASSERT_EQ(frames.size(), 1u) << c.what;
        EXPECT_EQ(frames[0][18], 8) << c.what;
        // The eight payload bytes are [19] to [26], in the order in which a reply carries them
        // from [22] on.
        const std::vector<uint8_t> payload(frames[0].begin() + 19, frames[0].begin() + 27);
        EXPECT_EQ(payload, (std::vector<uint8_t>{c.code, 7, 3, 2, 1, 2, 55, 66})) << c.what;
        EXPECT_EQ(frames[0][27], 0) << c.what;
        EXPECT_EQ(kv.device->settings().outputCode, c.code) << c.what;
        // The reply refreshes the settings but never applyMode or the overlay items; a row the
        // device cannot hold comes back as the Follow Input it was sent.
        EXPECT_EQ(s.applyMode, 1) << c.what;
        EXPECT_EQ(s.overlayItems, before.overlayItems) << c.what;
        // Row 30 went out as 0x00, and the reply's 0x00 decodes to row 0.
        if (c.outputFormat > 23) {
            EXPECT_EQ(s.outputFormat, 0) << c.what;
        }
    }
}

// An unknown input code reads "No Signal", while the other read-outs give a single space. The
// trailing spaces in some texts are part of what is compared.
TEST(KV4470Texts, ReadOuts) {
    const struct {
        uint8_t code;
        const char* text;
    } inputs[] = {{5, "720p24"},    {7, "1080p24"},   {9, "720p25"},   {11, "1080p25"},  {13, "720p30"},
                  {15, "1080p30"},  {16, "625i50"},   {19, "1080i50"}, {20, "525i60"},   {23, "1080i60"},
                  {25, "720p50"},   {27, "1080p50"},  {29, "720p60"},  {30, "1035i60"},  {31, "1080p60"},
                  {39, "1080psf24"}, {51, "1080psf25"}, {55, "1080psf30"}, {0, "No Signal"}, {6, "No Signal"},
                  {255, "No Signal"}};
    for (const auto& c : inputs) EXPECT_STREQ(KV4470InputFormatText(c.code), c.text) << int(c.code);

    EXPECT_STREQ(KV4470AvOutputText(0), "NTSC");
    EXPECT_STREQ(KV4470AvOutputText(1), "PAL");
    EXPECT_STREQ(KV4470AvOutputText(2), " ");
    EXPECT_STREQ(KV4470DeEmbedText(0), "SDI Channel 1-2 ");
    // Code n names the channels 2n+1 and 2n+2, so 7 gives 15-16 and is the last valid code.
    EXPECT_STREQ(KV4470DeEmbedText(7), "SDI Channel 15-16 ");
    EXPECT_STREQ(KV4470DeEmbedText(8), " ");
    EXPECT_STREQ(KV4470EmbedText(1), "SDI Channel 9-16");
    EXPECT_STREQ(KV4470EmbedText(2), "AES/EBU Audio ");
    EXPECT_STREQ(KV4470EmbedText(3), "Analog Audio ");
    EXPECT_STREQ(KV4470EmbedText(4), " ");
    EXPECT_STREQ(KV4470ColorSpaceText(3), "DVI RGB 4:4:4 ");
    EXPECT_STREQ(KV4470ColorSpaceText(4), " ");
}

// The list has 16 entries (rows 0 to 15) below firmware 44 and 23 entries (rows 0 to 22) from 44
// on. The same row can mean different formats: row 2 is 1080p50 in the old list and 1080p59.94 in
// the new one. The first row past either list reads "No Signal", even row 23, which does have a
// device code.
TEST(KV4470Texts, OutputFormatListByFirmware) {
    EXPECT_EQ(KV4470OutputFormatEntries(43).size(), 16u);
    EXPECT_EQ(KV4470OutputFormatEntries(44).size(), 23u);
    const struct {
        uint8_t firmwareLo, row;
        const char* text;
    } cases[] = {
        {43, 15, "576i50_Cut"}, {43, 2, "1080p50"},    {43, 16, "No Signal"}, {44, 2, "1080p59.94"},
        {44, 22, "576i50_Cut"}, {44, 23, "No Signal"}, {44, 0, "Follow Input"},
    };
    for (const auto& c : cases) {
        KV4470Status status;
        status.firmwareLo = c.firmwareLo;
        status.outputFormat = c.row;
        EXPECT_STREQ(KV4470OutputFormatText(status), c.text) << int(c.firmwareLo) << " " << int(c.row);
    }
}

}  // namespace

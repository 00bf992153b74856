/*
 * Checks the display texts for the KV6581's format and source codes, compared character for
 * character, trailing spaces included. The same number can mean different things: an input code
 * depends on the selected source, an output row on the firmware, and an audio source on the SDI
 * output source. The tables therefore pair both values and include ones just outside each list.
 */
#include "converters/kv6581/KV6581Texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Source 0 reads the code from the HDMI list, and the nonzero sources tried here read it from the
// AV list. Code 64 is "1080p60" for source 0 but "No Signal" for source 1.
TEST(KV6581Texts, InputFormatByTheInputThatFeedsTheSdiOutput) {
    const struct {
        uint8_t source, code;
        const char* text;
    } cases[] = {
        {1, 0, "PAL"},         {1, 1, "NTSC"},       {1, 2, "SECAM"},    {1, 3, "NTSC443"},
        {1, 4, "PAL-M"},       {1, 5, "PAL-N"},      {1, 6, "PAL-60"},   {1, 7, "No Signal"},
        {1, 255, "No Signal"}, {2, 1, "NTSC"},       {1, 64, "No Signal"},
        {0, 47, "480i60"},     {0, 50, "576p50"},    {0, 55, "720p60"},  {0, 56, "1080i50"},
        {0, 57, "1080i60"},    {0, 58, "1080i50"},   {0, 59, "1080i50euro"}, {0, 64, "1080p60"},
        {0, 255, "No Signal"}, {0, 46, "No Singal"}, {0, 65, "No Singal"}, {0, 0, "No Singal"},
        {0, 10, "No Singal"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(KV6581InputFormatText(c.source, c.code), c.text) << int(c.source) << " " << int(c.code);
}

// Firmware 17 is the switch point: row 5 is "1080p24 " at 16 and "1080p29.97" at 17. The first row
// past each list, 16 or 24, gives "No Signal".
TEST(KV6581Texts, OutputFormatByTheFirmwaresList) {
    const struct {
        uint8_t firmwareLo, row;
        const char* text;
    } cases[] = {
        {16, 0, "Follow Input "}, {16, 1, "1080p60"},    {16, 5, "1080p24 "},  {16, 6, "1080i60 "},
        {16, 8, "720p60 "},       {16, 10, "720p30 "},   {16, 13, "625i50 "},  {16, 14, "525i60 "},
        {16, 15, "625i50_Cut"},   {16, 16, "No Signal"}, {0, 2, "1080p50"},
        {17, 0, "Follow Input"},  {17, 5, "1080p29.97"}, {17, 19, "720p23.98"}, {17, 22, "525i59.94"},
        {255, 23, "625i50_Cut"},  {17, 24, "No Signal"}, {17, 255, "No Signal"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(KV6581OutputFormatText(c.firmwareLo, c.row)), c.text)
            << int(c.firmwareLo) << " " << int(c.row);
}

TEST(KV6581Texts, SdiSources) {
    EXPECT_STREQ(KV6581SdiOutputSourceText(0), "HDMI");
    EXPECT_STREQ(KV6581SdiOutputSourceText(1), "AV");
    EXPECT_STREQ(KV6581SdiOutputSourceText(2), "");
    // The first argument is the SDI output source and matters only while the audio source is 0
    // (follow); there 7 counts as AV just like 1.
    EXPECT_STREQ(KV6581SdiAudioSourceText(0, 0), "Follow HDMI");
    EXPECT_STREQ(KV6581SdiAudioSourceText(1, 0), "Follow AV");
    EXPECT_STREQ(KV6581SdiAudioSourceText(7, 0), "Follow AV");
    EXPECT_STREQ(KV6581SdiAudioSourceText(0, 1), "AES/EBU Audio Input");
    EXPECT_STREQ(KV6581SdiAudioSourceText(1, 2), "Analog Audio Input");
    EXPECT_STREQ(KV6581SdiAudioSourceText(0, 3), "");
}

}  // namespace

/*
 * Checks the KV6580 scaling codes in both directions, from row to code and back, and the input
 * status texts, including codes outside either table.
 */
#include "converters/kv6580/KV6580ScalingCodes.h"
#include "converters/kv6580/KV6580Texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Mirrors the low four bits: row 4 gives 15 - 4 = 11, binary 1011, which becomes 1101 or 0x0D.
uint8_t ReverseFourBits(unsigned v) { return static_cast<uint8_t>((v & 1) << 3 | (v & 2) << 1 | (v & 4) >> 1 | (v & 8) >> 3); }

TEST(KV6580ScalingCodes, EachCodeIsFifteenMinusRowReversed) {
    for (int row = 0; row < kKV6580ScalingRows; ++row) {
        EXPECT_EQ(KV6580ScalingCodes[row], ReverseFourBits(15u - row)) << "row " << row;
        EXPECT_EQ(KV6580ScalingRow(KV6580ScalingCodes[row]), row);
    }
    EXPECT_EQ(KV6580ScalingCodes[4], 0x0D);
    EXPECT_EQ(KV6580ScalingCodes[12], 0x0C);
}

TEST(KV6580ScalingCodes, UnknownCodeFallsBackToRowZero) {
    // By the formula 0x00 and 0x08 would be rows 15 and 14, which the table does not have.
    for (uint8_t code : {0x00, 0x08, 0x10, 0xFF}) EXPECT_EQ(KV6580ScalingRow(code), 0) << int(code);
}

TEST(KV6580Texts, InputStatus) {
    const struct {
        uint8_t code;
        const char* text;
    } cases[] = {{0, "No Signal"}, {1, "525i60"}, {8, "1080psf24"}, {11, "1035i60"},
                 {18, "1080p60"},  {19, "No Signal"}, {255, "No Signal"}};
    for (const auto& c : cases) EXPECT_STREQ(KV6580InputStatusText(c.code), c.text) << int(c.code);
}

}  // namespace

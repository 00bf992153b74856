/*
 * Checks the KV6580 tables and texts without a device: scaling codes against a bit formula, the
 * shown texts against literals, and a name against the bytes it is staged as. Scaling is tested
 * from row to code and back, so the two lookups must stay inverse. The staging cases share one
 * parameterised body that takes a name and its exact bytes.
 */
#include "panels/kv6580/KV6580ScalingCodes.h"
#include "panels/kv6580/KV6580Texts.h"
#include "panels/kv6580/KV6580Transactions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

uint8_t ReverseFourBits(unsigned v) { return static_cast<uint8_t>((v & 1) << 3 | (v & 2) << 1 | (v & 4) >> 1 | (v & 8) >> 3); }

// Row 4 gives 15 - 4 = 11, binary 1011, which reversed is 1101 or 0x0D; row 12 gives 3, 0011,
// which reversed is 1100 or 0x0C.
TEST(KV6580ScalingCodes, EachCodeIsFifteenMinusRowReversed) {
    for (int row = 0; row < kKV6580ScalingRows; ++row) {
        EXPECT_EQ(KV6580ScalingCodes[row], ReverseFourBits(15u - row)) << "row " << row;
        EXPECT_EQ(KV6580ScalingRow(KV6580ScalingCodes[row]), row);
    }
    EXPECT_EQ(KV6580ScalingCodes[4], 0x0D);
    EXPECT_EQ(KV6580ScalingCodes[12], 0x0C);
}

// By the formula 0x00 and 0x08 would belong to rows 15 and 14, which the table does not have.
TEST(KV6580ScalingCodes, UnknownCodeFallsBackToRowZero) {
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

// Each byte is split by ten: 23 gives 2.3, 7 gives 0.7, and 255 gives 25.5, as the quotient may
// have two digits.
TEST(KV6580Texts, FirmwareShowsTheDigitsOfBothBytes) {
    EXPECT_EQ(KV6580FirmwareText(KV6580Status{10, 23}), "Ver 1.0.2.3");
    EXPECT_EQ(KV6580FirmwareText(KV6580Status{}), "Ver 0.0.0.0");
    EXPECT_EQ(KV6580FirmwareText(KV6580Status{255, 7}), "Ver 25.5.0.7");
}

TEST(KV6580Texts, ShortNamesShowTheModel) {
    EXPECT_EQ(KV6580ShownName(u""), u"KV6580");
    EXPECT_EQ(KV6580ShownName(u"A"), u"KV6580");
    EXPECT_EQ(KV6580ShownName(u"AB"), u"AB");
    // A text control ends at the first zero character.
    EXPECT_EQ(KV6580ShownName(std::u16string(u"Rack\0\0\0", 7)), u"Rack");
}

struct StageCase {
    const char* what;
    std::u16string name;
    std::string bytes;  // what goes out, the zero included
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.what; }

class KV6580NameStaging : public testing::TestWithParam<StageCase> {};

TEST_P(KV6580NameStaging, SendsAnsiBytesWithTheirZero) {
    std::array<uint8_t, kKV6580NameStaging> staging;
    // The filler makes a byte that staging leaves unwritten fail the zero check of the tail.
    staging.fill(0xEE);
    const size_t n = StageKV6580Name(GetParam().name, staging);
    ASSERT_EQ(n, GetParam().bytes.size());
    EXPECT_EQ(std::string(staging.begin(), staging.begin() + n), GetParam().bytes);
    for (size_t i = n; i < staging.size(); ++i) ASSERT_EQ(staging[i], 0) << i;
}

// At most 127 characters and the zero go out, so a name of 228 is cut to 127.
INSTANTIATE_TEST_SUITE_P(
    Cases, KV6580NameStaging,
    testing::Values(StageCase{"empty", u"", std::string(1, '\0')},
                    StageCase{"abc", u"abc", std::string("abc\0", 4)},
                    StageCase{"latin1AndEuro", u"\u00E9\u20AC", std::string("\xE9\x80\0", 3)},
                    StageCase{"notInCodePage", u"\u4E2D", std::string("?\0", 2)},
                    StageCase{"endsAtZeroChar", std::u16string(u"ab\0cd", 5), std::string("ab\0", 3)},
                    StageCase{"fits127", std::u16string(127, u'x'), std::string(127, 'x') + '\0'},
                    StageCase{"longNameCut", std::u16string(228, u'y'), std::string(127, 'y') + '\0'}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace

/*
 * Tests the text rules for converter names and firmware numbers by plain calls, with no device or
 * simulator. Names come in as UTF-16 and are staged as one byte per character with a closing zero,
 * at most 127 characters before it. StageName, StagedName and FitsStaging are held to that same
 * limit, so what is sent, what is expected back and what is said to fit agree.
 */
#include "converters/common/NameRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NameRules, FirmwareShowsTheDigitsOfBothBytes) {
    // Each byte is split into its tens and its last digit: 10 gives 1.0, 23 gives 2.3, and 255
    // gives 25.5.
    EXPECT_EQ(FirmwareText(10, 23), "Ver 1.0.2.3");
    EXPECT_EQ(FirmwareText(0, 0), "Ver 0.0.0.0");
    EXPECT_EQ(FirmwareText(255, 7), "Ver 25.5.0.7");
}

TEST(NameRules, ShortNamesShowTheModel) {
    EXPECT_EQ(ShownName(u"", "KV6580"), u"KV6580");
    EXPECT_EQ(ShownName(u"A", "KV4470"), u"KV4470");
    EXPECT_EQ(ShownName(u"AB", "KV6581"), u"AB");
    // A text control ends at the first zero character.
    EXPECT_EQ(ShownName(std::u16string(u"Rack\0\0\0", 7), "KV6580"), u"Rack");
}

struct StageCase {
    // Also becomes the test's name, so it must be unique and made of letters and digits.
    const char* what;
    std::u16string name;
    std::string bytes;  // what goes out, the zero included
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.what; }

class NameStagingTest : public testing::TestWithParam<StageCase> {};

TEST_P(NameStagingTest, SendsAnsiBytesWithTheirZero) {
    NameStaging staging;
    // Filled with a nonzero byte so that the loop below proves StageName clears everything behind
    // the name.
    staging.fill(0xEE);
    const size_t n = StageName(GetParam().name, staging);
    ASSERT_EQ(n, GetParam().bytes.size());
    EXPECT_EQ(std::string(staging.begin(), staging.begin() + n), GetParam().bytes);
    for (size_t i = n; i < staging.size(); ++i) ASSERT_EQ(staging[i], 0) << i;
}

// Explicit lengths keep the zeros that a plain literal would end at. A name of 228 characters is
// cut to 127, which makes 128 bytes with the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameStagingTest,
    testing::Values(StageCase{"empty", u"", std::string(1, '\0')},
                    StageCase{"abc", u"abc", std::string("abc\0", 4)},
                    StageCase{"latin1AndEuro", u"\u00E9\u20AC", std::string("\xE9\x80\0", 3)},
                    StageCase{"notInCodePage", u"\u4E2D", std::string("?\0", 2)},
                    StageCase{"endsAtZeroChar", std::u16string(u"ab\0cd", 5), std::string("ab\0", 3)},
                    StageCase{"fits127", std::u16string(127, u'x'), std::string(127, 'x') + '\0'},
                    StageCase{"longNameCut", std::u16string(228, u'y'), std::string(127, 'y') + '\0'}),
    [](const auto& info) { return std::string(info.param.what); });

// What the device will hold is what was staged: the check compares the read-back with it.
TEST(NameRules, StagedNameIsWhatTheDeviceCanHold) {
    EXPECT_EQ(StagedName(u"Rack"), u"Rack");
    EXPECT_EQ(StagedName(u"\u4E2D!"), u"?!");
    EXPECT_EQ(StagedName(std::u16string(200, u'n')), std::u16string(127, u'n'));
    EXPECT_TRUE(FitsStaging(std::u16string(127, u'n')));
    EXPECT_FALSE(FitsStaging(std::u16string(128, u'n')));
}

// The first character becomes "!", or "@" if it is "!" already, so the probe always differs from
// the name; an empty name has none to change and gives "abc".
TEST(NameRules, ProbeNameChangesOnlyTheFirstCharacter) {
    const struct {
        std::u16string name, probe;
    } cases[] = {{u"", u"abc"}, {u"Cam", u"!am"}, {u"!Cam", u"@Cam"}, {u"!", u"@"}, {u"@x", u"!x"}};
    for (const auto& c : cases) EXPECT_EQ(ProbeName(c.name), c.probe);
}

}  // namespace

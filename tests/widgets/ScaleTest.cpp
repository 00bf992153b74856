/*
 * Checks that lengths measured at 96 dpi are turned into pixels of another dpi with the fraction
 * cut off, not rounded. One table of cases runs through a single parameterised test, and a second
 * test covers whole rectangles.
 */
#include "widgets/Scale.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ScaleCase {
    int value;
    int dpi;
    int pixels;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.value << " at " << c.dpi << " dpi"; }

class ScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTest, TruncatesTheScaledValue) {
    const ScaleCase c = GetParam();
    EXPECT_EQ(Scale(c.value, c.dpi), c.pixels) << c.value << " at " << c.dpi << " dpi";
}

INSTANTIATE_TEST_SUITE_P(WindowAndDeviceButtons, ScaleTest,
                         ::testing::Values(ScaleCase{800, 96, 800}, ScaleCase{611, 96, 611},
                                           ScaleCase{800, 144, 1200}, ScaleCase{611, 144, 916},  // 916.5
                                           ScaleCase{150 + 45 * 6, 120, 525},                  // 7th button's y
                                           ScaleCase{195, 120, 243},                           // 243.75
                                           ScaleCase{45, 120, 56},                             // 56.25
                                           ScaleCase{0, 144, 0}, ScaleCase{1, 95, 0}),
                         [](const auto& info) {
                             // GoogleTest needs these names unique and made of letters, digits and
                             // underscores, so no two rows may share both value and dpi.
                             return std::to_string(info.param.value) + "At" + std::to_string(info.param.dpi);
                         });

TEST(ScaleRectTest, UsesHorizontalDpiForXAndWidthAndVerticalForYAndHeight) {
    // The factors are 144 / 96 = 1.5 and 120 / 96 = 1.25: x 200 gives 300, and y 90 gives 112.5,
    // cut to 112.
    EXPECT_EQ(ScaleRect(200, 90, 590, 500, 144, 120), QRect(300, 112, 885, 625));
}

}  // namespace

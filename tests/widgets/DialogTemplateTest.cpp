#include "widgets/DialogTemplate.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogTemplateTest, UnitsBecomePixelsOfTheTemplatesFont) {
    // 8-point "MS Shell Dlg": four horizontal units are 6 px, eight vertical units 13 px.
    // 9-point SimSun: two units are 3 px both ways. Halves round up.
    const struct {
        int units, shellX, shellY, simSun;
    } cases[] = {{0, 0, 0, 0},   {1, 2, 2, 2},       {4, 6, 7, 6},       {7, 11, 11, 11},
                 {8, 12, 13, 12}, {15, 23, 24, 23}, {171, 257, 278, 257}, {440, 660, 715, 660}};
    for (const auto& c : cases) {
        EXPECT_EQ(DialogUnitsToPixelsX(c.units, kShellDlg8), c.shellX) << c.units;
        EXPECT_EQ(DialogUnitsToPixelsY(c.units, kShellDlg8), c.shellY) << c.units;
        EXPECT_EQ(DialogUnitsToPixelsX(c.units, kSimSun9), c.simSun) << c.units;
        EXPECT_EQ(DialogUnitsToPixelsY(c.units, kSimSun9), c.simSun) << c.units;
    }
}

TEST(DialogTemplateTest, PositionAndSizeAreMappedEachOnTheirOwn) {
    // A status page's name field: 149, 12, 86 x 12 units.
    EXPECT_EQ(DialogRectToPixels({149, 12, 86, 12}, kShellDlg8), QRect(224, 20, 129, 20));
    EXPECT_EQ(DialogSizeToPixels(440, 171, kSimSun9), QSize(660, 257));
}

}  // namespace

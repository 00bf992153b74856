#include "upgrade/app/DialogUnits.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogUnitsTest, UnitsBecomePixelsOfEightPointShellDlg) {
    // Four horizontal units are 6 px, eight vertical units 13 px; halves round up.
    const struct {
        int units, x, y;
    } cases[] = {{0, 0, 0}, {1, 2, 2}, {4, 6, 7}, {7, 11, 11}, {8, 12, 13}, {15, 23, 24}, {171, 257, 278}, {440, 660, 715}};
    for (const auto& c : cases) {
        EXPECT_EQ(DialogUnitsToPixelsX(c.units), c.x) << c.units;
        EXPECT_EQ(DialogUnitsToPixelsY(c.units), c.y) << c.units;
    }
}

TEST(DialogUnitsTest, PositionAndSizeAreMappedEachOnTheirOwn) {
    // The "Connect" button of the main window: 19, 26, 60 x 27 units.
    EXPECT_EQ(DialogRectToPixels({19, 26, 60, 27}), QRect(29, 42, 90, 44));
    EXPECT_EQ(DialogSizeToPixels(440, 171), QSize(660, 278));
}

}  // namespace

#include "upgrade/app/DialogUnits.h"
#include "upgrade/app/UsbDlgLayout.h"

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
    EXPECT_EQ(DialogRectToPixels({19, 26, 60, 27}), QRect(29, 42, 90, 44));
    EXPECT_EQ(DialogSizeToPixels(170, 62), QSize(255, 101));
}

TEST(DialogUnitsTest, MainWindowUnitsAreThoseOfNinePointSimSun) {
    // 1.5 px both ways, truncated.
    const struct {
        int units, pixels;
    } cases[] = {{0, 0}, {1, 1}, {2, 3}, {7, 10}, {26, 39}, {27, 40}, {171, 256}, {440, 660}};
    for (const auto& c : cases) EXPECT_EQ(UsbDlgUnitsToPixels(c.units), c.pixels) << c.units;
    EXPECT_EQ(UsbDlgSizeToPixels(kUsbDlgWidth, kUsbDlgHeight), QSize(660, 256));
    EXPECT_EQ(UsbDlgRectToPixels({19, 26, 60, 27}), QRect(28, 39, 90, 40));
}

}  // namespace

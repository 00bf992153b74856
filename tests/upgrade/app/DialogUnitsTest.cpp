/*
 * Checks the conversion of dialog units to pixels for single lengths, for the window's size and
 * for a rectangle.
 */
#include "upgrade/app/UsbDlgLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogUnitsTest, MainWindowUnitsAreThoseOfNinePointSimSun) {
    // 1.5 px both ways, truncated.
    const struct {
        int units, pixels;
    } cases[] = {{0, 0}, {1, 1}, {2, 3}, {7, 10}, {26, 39}, {27, 40}, {171, 256}, {440, 660}};
    for (const auto& c : cases) EXPECT_EQ(UsbDlgUnitsToPixels(c.units), c.pixels) << c.units;
    EXPECT_EQ(UsbDlgSizeToPixels(kUsbDlgWidth, kUsbDlgHeight), QSize(660, 256));
    // 19 units are 28.5 pixels and 27 are 40.5, cut to 28 and 40.
    EXPECT_EQ(UsbDlgRectToPixels({19, 26, 60, 27}), QRect(28, 39, 90, 40));
}

}  // namespace

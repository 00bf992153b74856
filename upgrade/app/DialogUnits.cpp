/*
 * Scales template units by 6/4 across and 13/8 down in integer arithmetic, with one rounding
 * helper behind all conversions.
 */
#include "upgrade/app/DialogUnits.h"

namespace {
// n * numerator / denominator rounded half away from zero, in integers.
int MulDivRounded(int n, int numerator, int denominator) {
    const long long product = static_cast<long long>(n) * numerator;
    const long long half = denominator / 2;
    // Adding half before the truncating division does the rounding: 7 units across give 42, then
    // (42 + 2) / 4 = 11. A negative product is negated first, so -7 gives -11 and not -10.
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}
}  // namespace

int DialogUnitsToPixelsX(int units) { return MulDivRounded(units, 6, 4); }
int DialogUnitsToPixelsY(int units) { return MulDivRounded(units, 13, 8); }

QRect DialogRectToPixels(const DialogRect& rect) {
    return QRect(DialogUnitsToPixelsX(rect.x), DialogUnitsToPixelsY(rect.y), DialogUnitsToPixelsX(rect.width),
                 DialogUnitsToPixelsY(rect.height));
}

QSize DialogSizeToPixels(int width, int height) {
    return QSize(DialogUnitsToPixelsX(width), DialogUnitsToPixelsY(height));
}

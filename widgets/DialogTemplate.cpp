/*
 * Converts dialog units to pixels with the integer fractions of a DialogFont, every conversion
 * passing through MulDivRounded().
 */
#include "widgets/DialogTemplate.h"

namespace {
// n * numerator / denominator rounded half away from zero, in integers.
int MulDivRounded(int n, int numerator, int denominator) {
    // The 64-bit product keeps a large `n` from overflowing before the division.
    const long long product = static_cast<long long>(n) * numerator;
    const long long half = denominator / 2;
    // Integer division truncates toward zero, so a negative product is rounded as a positive one
    // and negated back: at 3/2, 1 gives 2 and -1 gives -2.
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}
}  // namespace

int DialogUnitsToPixelsX(int units, const DialogFont& font) {
    return MulDivRounded(units, font.xNumerator, font.xDenominator);
}

int DialogUnitsToPixelsY(int units, const DialogFont& font) {
    return MulDivRounded(units, font.yNumerator, font.yDenominator);
}

QRect DialogRectToPixels(const DialogRect& rect, const DialogFont& font) {
    return QRect(DialogUnitsToPixelsX(rect.x, font), DialogUnitsToPixelsY(rect.y, font),
                 DialogUnitsToPixelsX(rect.width, font), DialogUnitsToPixelsY(rect.height, font));
}

QSize DialogSizeToPixels(int width, int height, const DialogFont& font) {
    return QSize(DialogUnitsToPixelsX(width, font), DialogUnitsToPixelsY(height, font));
}

#include "widgets/Scale.h"

int Scale(int value, int dpi) {
    // The product is formed in integers and only the division is done in double precision;
    // the conversion back truncates toward zero.
    return static_cast<int>((value * dpi) / 96.0);
}

QRect ScaleRect(int x, int y, int width, int height, int dpiX, int dpiY) {
    return QRect(Scale(x, dpiX), Scale(y, dpiY), Scale(width, dpiX), Scale(height, dpiY));
}

#pragma once
// The layout rule of every control-panel dialog: a design value for a 96-dpi screen becomes
// (value × dpi) / 96 pixels, the product divided in double precision and truncated toward
// zero. Horizontal values (x, width) take the horizontal dpi, vertical ones the vertical dpi.

#include <QRect>

int Scale(int value, int dpi);

// A design rectangle (x, y, width, height) in pixels.
QRect ScaleRect(int x, int y, int width, int height, int dpiX, int dpiY);

#pragma once
// Dialog units of the window template turned into pixels. The template's base units are
// those of 8-point "MS Shell Dlg": 4 horizontal units are 6 pixels and 8 vertical units
// 13 pixels at 96 dpi. Results are logical pixels; Qt applies the screen's scale itself.

#include <QRect>
#include <QSize>

struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Horizontal and vertical units to pixels, rounded to the nearest pixel (halves away from
// zero). A rectangle's position and size are mapped each on its own, as the dialog manager
// does when it creates the controls of a template.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);
QRect DialogRectToPixels(const DialogRect& rect);
QSize DialogSizeToPixels(int width, int height);

#pragma once
// Dialog templates are laid out in dialog units, which the template's font defines: a
// horizontal unit is a quarter of the font's average character width and a vertical unit an
// eighth of its height. These helpers turn them into pixels for a 96-dpi screen; the results
// are logical pixels, Qt applies the screen's scale itself.

#include <QRect>
#include <QSize>

struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Pixels per unit as exact fractions: x pixels = units * xNumerator / xDenominator.
struct DialogFont {
    int xNumerator, xDenominator;
    int yNumerator, yDenominator;
};

// 8-point "MS Shell Dlg" (the control panel's pages): 1.5 px across, 1.625 px down per unit.
inline constexpr DialogFont kShellDlg8{6, 4, 13, 8};
// 9-point SimSun (Flashlane's window): 1.5 px per unit both ways.
inline constexpr DialogFont kSimSun9{3, 2, 3, 2};

// Units to pixels, rounded to the nearest pixel (halves away from zero). A rectangle's
// position and size are mapped each on its own, as the dialog manager does when it creates
// the controls of a template.
int DialogUnitsToPixelsX(int units, const DialogFont& font);
int DialogUnitsToPixelsY(int units, const DialogFont& font);
QRect DialogRectToPixels(const DialogRect& rect, const DialogFont& font);
QSize DialogSizeToPixels(int width, int height, const DialogFont& font);

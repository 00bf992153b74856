#pragma once
// The two ways the panels set up a CButtonST.

#include <QImage>

class CButtonST;

// Tab button: the bitmap for every mouse state with black as the transparent colour, drawn
// transparent, flat, without a border. Called again to change the picture.
void SetUpBitmapTabButton(CButtonST& button, const QImage& bitmap);

// Page push button: background 0x404040 with text 0x808080 while the pointer is over it or
// it is pressed and at rest, background 0x404040 while it has the focus; the focused text
// colour stays the class's default.
void SetUpSkinColourButton(CButtonST& button);

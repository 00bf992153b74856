/*
 * Applies two fixed looks to a CButtonST through its setters, which repaint by default, so either
 * function also works on a button already on screen.
 */
#include "widgets/SkinButtonSetups.h"

#include "widgets/CButtonST.h"

void SetUpBitmapTabButton(CButtonST& button, const QImage& bitmap) {
    button.setBitmaps(bitmap, 0x000000);
    button.drawTransparent();
    button.setFlat(true);
    button.drawBorder(false);
}

void SetUpSkinColourButton(CButtonST& button) {
    button.setColor(CButtonST::BkIn, 0x404040);
    button.setColor(CButtonST::FgIn, 0x808080);
    button.setColor(CButtonST::BkOut, 0x404040);
    button.setColor(CButtonST::FgOut, 0x808080);
    button.setColor(CButtonST::BkFocus, 0x404040);
}

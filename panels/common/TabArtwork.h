#pragma once
// The pictures of the tabbed panels: the tab images (a glyph above an upper-case caption, on
// the page colour) and the panel background that says no page is chosen yet.

#include <QImage>
#include <QSize>

enum class TabGlyph {
    Status,   // three dots in a rounded box
    Plug,     // a cable plug
    Speaker,  // a loudspeaker
    LetterT,  // a serif letter T
    Sliders,  // three slider knobs
};

// A tab image of `size` pixels. At rest glyph and caption are grey; chosen, the glyph is
// green and a small white triangle points down below the caption. Pure black, the tab
// buttons' transparent colour, does not occur in the image. Each image is drawn once and
// shared by every later call (GUI thread only).
QImage TabImage(TabGlyph glyph, const char* caption, QSize size, bool chosen);

// The size, in the widget's units, of a tab button that shows its image pixel for pixel on a
// screen of `pixelRatio` device pixels per unit (the image keeps its pixel size: at 1.5 a
// 100 x 75 image fills 67 x 50 units).
QSize TabButtonSize(QSize imageSize, double pixelRatio);

// The 590 x 500 panel background: the page colour with NO FUNTION CHOSED in grey near the
// centre of the page area (60, 140, 500 x 360), where a page covers it.
const QImage& TabbedPanelBackground();

#pragma once
// The artwork of the control panel, drawn from the vector sources in resources/control-panel
// at the screen's pixel ratio.

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The main window's skin (800 × 611 design pixels) stretched to `logicalSize`.
QPixmap RenderMainSkin(QSize logicalSize, qreal devicePixelRatio);

QIcon ProgramIcon();

#include "mainwindow/SkinArtwork.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QPixmap Render(QSvgRenderer& renderer, QSize logicalSize, qreal ratio) {
    QPixmap pixmap(logicalSize * ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace

QPixmap RenderMainSkin(QSize logicalSize, qreal devicePixelRatio) {
    QSvgRenderer renderer(QStringLiteral(":/control-panel/skin-main.svg"));
    return Render(renderer, logicalSize, devicePixelRatio);
}

QIcon ProgramIcon() {
    // Drawn once while the application lives (the application's icon and the About box's
    // picture), from one reading of the source. Qt converts every size and hands it to the
    // window system twice per window, so only the sizes title bars and task lists draw it at
    // are made; 128 and 256 cost more than building the rest of the main window. Docks and
    // launchers that want it larger take the scalable icon the desktop entry names.
    static QIcon* drawn = nullptr;
    if (!drawn) {
        drawn = new QIcon;
        QSvgRenderer renderer(QStringLiteral(":/control-panel/korventa-usb-control.svg"));
        for (int side : {16, 22, 24, 32, 48, 64}) drawn->addPixmap(Render(renderer, QSize(side, side), 1.0));
        qAddPostRoutine([] {
            delete drawn;
            drawn = nullptr;
        });
    }
    return *drawn;
}

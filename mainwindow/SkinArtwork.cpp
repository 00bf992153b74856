#include "mainwindow/SkinArtwork.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

QPixmap Render(const QString& resource, QSize logicalSize, qreal ratio) {
    QPixmap pixmap(logicalSize * ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace

QPixmap RenderMainSkin(QSize logicalSize, qreal devicePixelRatio) {
    return Render(QStringLiteral(":/control-panel/skin-main.svg"), logicalSize, devicePixelRatio);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(Render(QStringLiteral(":/control-panel/korventa-usb-control.svg"), QSize(side, side), 1.0));
    return icon;
}

#include "mainwindow/SkinArtwork.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

namespace {

// The SVG image reader stretches the drawing to the size asked for, as the skin wants. Reading
// through it rather than linking the SVG library keeps that library out of the program's start:
// it is loaded with its image plugin when the window is first painted, after the window shows.
QPixmap Render(const QString& source, QSize logicalSize, qreal ratio) {
    QImageReader reader(source, "svg");
    reader.setScaledSize(logicalSize * ratio);
    QImage image = reader.read();
    if (image.isNull()) {
        // No SVG plugin or an unreadable source: a transparent picture of the size asked for.
        image = QImage(logicalSize * ratio, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace

QPixmap RenderMainSkin(QSize logicalSize, qreal devicePixelRatio) {
    return Render(QStringLiteral(":/control-panel/skin-main.svg"), logicalSize, devicePixelRatio);
}

QIcon ProgramIcon() {
    // Drawn once while the application lives (the application's icon and the About box's
    // picture). Qt converts every size and hands it to the window system twice per window, so
    // only the sizes title bars and task lists draw it at are made; 128 and 256 cost more than
    // building the rest of the main window. Docks and launchers that want it larger take the
    // scalable icon the desktop entry names.
    static QIcon* drawn = nullptr;
    if (!drawn) {
        drawn = new QIcon;
        for (int side : {16, 22, 24, 32, 48, 64})
            drawn->addPixmap(Render(QStringLiteral(":/control-panel/korventa-usb-control.svg"), QSize(side, side), 1.0));
        qAddPostRoutine([] {
            delete drawn;
            drawn = nullptr;
        });
    }
    return *drawn;
}

/*
 * Paints the tab images and the background of the tabbed panels. TabImage answers from a cache and
 * calls DrawTabImage on a miss; that fills the page colour, has DrawGlyph paint the symbol, then
 * adds the caption and the chosen tab's mark. TabButtonSize turns an image's pixels into widget
 * units, and TabbedPanelBackground paints its single picture on the first call.
 */
#include "panels/common/TabArtwork.h"

#include "panels/common/PageColours.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace {

const QColor kGrey(128, 128, 128);
const QColor kGreen(107, 190, 102);
const QColor kWhite(255, 255, 255);

// Shapes are laid out around the box's centre in fractions of its shorter side, so they keep their
// proportions in any box: the 34 x 30 box of a tab gives s = 30. The painter keeps the pen, brush
// and font set here, so the caller sets its own afterwards.
void DrawGlyph(QPainter& p, TabGlyph glyph, const QRectF& box, const QColor& colour) {
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    const double s = std::min(box.width(), box.height());
    switch (glyph) {
    case TabGlyph::Status: {
        const QRectF frame(c.x() - s * 0.42, c.y() - s * 0.3, s * 0.84, s * 0.6);
        p.drawRoundedRect(frame, s * 0.12, s * 0.12);
        p.setBrush(colour);
        for (int i = -1; i <= 1; ++i) p.drawEllipse(QPointF(c.x() + i * s * 0.22, c.y()), s * 0.06, s * 0.06);
        break;
    }
    case TabGlyph::Plug: {
        const QRectF body(c.x() - s * 0.18, c.y() - s * 0.12, s * 0.36, s * 0.3);
        p.drawRoundedRect(body, 2, 2);
        p.drawLine(QPointF(c.x() - s * 0.09, body.top()), QPointF(c.x() - s * 0.09, body.top() - s * 0.2));
        p.drawLine(QPointF(c.x() + s * 0.09, body.top()), QPointF(c.x() + s * 0.09, body.top() - s * 0.2));
        QPainterPath cable(QPointF(c.x(), body.bottom()));
        // The first control point pulls the cable straight down from the plug, the second bends it
        // to the right. With s = 30 it ends 13.5 pixels right of the centre and 6 below the body.
        cable.cubicTo(QPointF(c.x(), body.bottom() + s * 0.2), QPointF(c.x() + s * 0.4, body.bottom() + s * 0.05),
                      QPointF(c.x() + s * 0.45, body.bottom() + s * 0.2));
        p.drawPath(cable);
        break;
    }
    case TabGlyph::Speaker: {
        QPolygonF cone;
        cone << QPointF(c.x() - s * 0.36, c.y() - s * 0.12) << QPointF(c.x() - s * 0.18, c.y() - s * 0.12)
             << QPointF(c.x() + s * 0.05, c.y() - s * 0.32) << QPointF(c.x() + s * 0.05, c.y() + s * 0.32)
             << QPointF(c.x() - s * 0.18, c.y() + s * 0.12) << QPointF(c.x() - s * 0.36, c.y() + s * 0.12);
        p.drawPolygon(cone);
        // Qt counts angles in sixteenths of a degree from three o'clock, so each arc spans 100
        // degrees centred on the right-hand side.
        p.drawArc(QRectF(c.x() - s * 0.05, c.y() - s * 0.2, s * 0.3, s * 0.4), -50 * 16, 100 * 16);
        p.drawArc(QRectF(c.x() - s * 0.1, c.y() - s * 0.34, s * 0.52, s * 0.68), -50 * 16, 100 * 16);
        break;
    }
    case TabGlyph::LetterT: {
        QFont serif(QStringLiteral("DejaVu Serif"));
        // The hint picks another serif face where the named font is not installed.
        serif.setStyleHint(QFont::Serif);
        serif.setPixelSize(static_cast<int>(s * 0.8));
        serif.setBold(true);
        p.setFont(serif);
        p.setPen(colour);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("T"));
        break;
    }
    case TabGlyph::Sliders: {
        for (int i = -1; i <= 1; ++i) {
            const double x = c.x() + i * s * 0.25;
            p.drawLine(QPointF(x, c.y() - s * 0.32), QPointF(x, c.y() + s * 0.32));
            // y grows downwards: with s = 30 the left knob sits 3 pixels below the centre, the
            // middle one 4.2 above and the right one 0.6 below.
            const double knob = c.y() + (i == 0 ? -s * 0.14 : i < 0 ? s * 0.1 : s * 0.02);
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(x - s * 0.08, knob - s * 0.05, s * 0.16, s * 0.1), 1, 1);
            p.setBrush(Qt::NoBrush);
        }
        break;
    }
    }
}

QImage DrawTabImage(TabGlyph glyph, const char* caption, QSize size, bool chosen) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill must come before any drawing; antialiased
    // edges then blend with the page colour.
    image.fill(kPageBackColour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width();
    const int h = size.height();
    // Glyph in the upper half, caption below it, the mark of the chosen tab at the bottom.
    DrawGlyph(p, glyph, QRectF(w / 2.0 - 17, 6, 34, 30), chosen ? kGreen : kGrey);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kGrey);
    // A caption wider than the rectangle is not clipped to it, only by the image's edge.
    p.drawText(QRect(0, 40, w, 14), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, QString::fromUtf8(caption));
    if (chosen) {
        QPolygonF triangle;
        // In an image 75 pixels high the base lies at 61 and the tip at 67, clear of the caption's
        // rectangle, which ends at 54.
        triangle << QPointF(w / 2.0 - 5, h - 14) << QPointF(w / 2.0 + 5, h - 14) << QPointF(w / 2.0, h - 8);
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        p.drawPolygon(triangle);
    }
    return image;
}

}  // namespace

QImage TabImage(TabGlyph glyph, const char* caption, QSize size, bool chosen) {
    // A model panel is built at every pick of a converter and draws all its tabs; the few
    // images there are are drawn once and shared (the drawing is most of the panel's making).
    using Key = std::tuple<TabGlyph, std::string, int, int, bool>;
    // The caption is held as a std::string, so equal texts match whatever pointer they come from.
    // Entries are not removed, and the QImage returned shares its pixels with the stored one until
    // either is changed.
    static std::map<Key, QImage> drawn;
    const Key key{glyph, caption, size.width(), size.height(), chosen};
    auto it = drawn.find(key);
    if (it == drawn.end()) it = drawn.emplace(key, DrawTabImage(glyph, caption, size, chosen)).first;
    return it->second;
}

QSize TabButtonSize(QSize imageSize, double pixelRatio) {
    // Rounds up so that the image fits. The small subtraction absorbs floating-point error: a
    // quotient of 80.0000000000001 gives 80, not 81.
    const auto units = [pixelRatio](int pixels) { return static_cast<int>(std::ceil(pixels / pixelRatio - 1e-9)); };
    return {units(imageSize.width()), units(imageSize.height())};
}

const QImage& TabbedPanelBackground() {
    // Painted on first use rather than at program start, since drawing text needs the application
    // object to exist.
    static const QImage image = [] {
        QImage background(590, 500, QImage::Format_RGB32);
        background.fill(kPageBackColour);
        QPainter p(&background);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(16);
        p.setFont(font);
        p.setPen(kGrey);
        p.drawText(QRect(60, 140, 500, 360), Qt::AlignCenter, QStringLiteral("NO FUNTION CHOSED"));
        return background;
    }();
    return image;
}

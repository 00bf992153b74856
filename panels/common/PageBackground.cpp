/*
 * Builds the page picture on first use and keeps it in a function-local static that later paints
 * share; painting stretches it over the given area.
 */
#include "panels/common/PageBackground.h"

#include "panels/common/PageColours.h"

#include <QPainter>

#include <cmath>

namespace {

QImage MakePageBackground() {
    QImage image(kPageBackgroundWidth, kPageBackgroundHeight, QImage::Format_RGB32);
    const QColor back = kPageBackColour;
    image.fill(back);
    const QColor light(244, 244, 244);
    const double middle = (kPageBackgroundWidth - 1) / 2.0;
    for (int x = 0; x < kPageBackgroundWidth; ++x) {
        // 1 in the middle, 0 at both ends, with a soft shoulder.
        const double t = 1.0 - std::abs(x - middle) / middle;
        // The curve is flat at both ends. With a middle of 294.5, x = 0 gives t = 0 and the plain
        // back colour, while x = 294 gives t of about 0.998 and a weight that rounds to the full
        // 244.
        const double weight = t * t * (3.0 - 2.0 * t);
        auto mix = [&](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * weight)); };
        image.setPixelColor(x, kPageBackgroundLineRow,
                            QColor(mix(back.red(), light.red()), mix(back.green(), light.green()),
                                   mix(back.blue(), light.blue())));
    }
    return image;
}

}  // namespace

const QImage& PageBackground() {
    static const QImage image = MakePageBackground();
    return image;
}

void PaintPageBackground(QPainter& painter, const QRect& area) {
    painter.save();
    // Source mode replaces the pixels instead of blending; save and restore keep the mode from
    // affecting later drawing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area, PageBackground());
    painter.restore();
}

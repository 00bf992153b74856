/*
 * Draws a rounded frame whose caption interrupts the top edge. The paint order matters: the
 * outline first, then a strip of the parent's background over part of it, then the caption on top.
 * ensureSnapshot() supplies that strip and later paints reuse it.
 */
#include "widgets/CMyGroupBox.h"

#include "widgets/ColorRef.h"

#include <QFontMetrics>
#include <QPainter>

CMyGroupBox::CMyGroupBox(QWidget* parent) : CMyGroupBox(QString(), parent) {}

CMyGroupBox::CMyGroupBox(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
    // Clicks pass through the frame to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CMyGroupBox::setText(const QString& caption) {
    caption_ = caption;
    update();
}

QFont CMyGroupBox::MeasuringFont() {
    QFont measuring;
    measuring.setBold(true);
    measuring.setPixelSize(16);
    return measuring;
}

void CMyGroupBox::ensureSnapshot() {
    if (!snapshot_.isNull()) return;
    QWidget* parent = parentWidget();
    // Without a parent or an area nothing is stored, so the next paint tries again.
    if (!parent || width() <= 0 || height() <= 0) return;
    const qreal ratio = devicePixelRatioF();
    QPixmap snapshot(size() * ratio);
    snapshot.setDevicePixelRatio(ratio);
    snapshot.fill(Qt::transparent);
    // Only the parent's own background, without its children (this frame among them).
    parent->render(&snapshot, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    snapshot_ = snapshot;
}

void CMyGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(FromColorRef(0xA8A8A8), 1));
    painter.setBrush(Qt::NoBrush);
    ensureSnapshot();

    // From (2, 8) to (right - 8, bottom - 8), corner ellipses of 12 × 12 pixels.
    const QRectF frame(2.5, 8.5, (width() - 8) - 2 - 1, (height() - 8) - 8 - 1);
    // The half-pixel offsets centre the one-pixel pen on whole pixels, which keeps straight edges
    // sharp under antialiasing. A width of 200 puts them at 2.5 and 191.5.
    painter.drawRoundedRect(frame, 6, 6);

    int measuredWidth = 0;
    int measuredHeight = 0;
    if (!caption_.isEmpty()) {
        const QFontMetrics measuring(MeasuringFont());
        measuredWidth = measuring.horizontalAdvance(caption_);
        measuredHeight = measuring.height();
    }
    // A measured width of 95 erases 60 pixels from x = 10; at 35 or less the outline stays whole.
    const int eraseWidth = measuredWidth - 35;
    if (eraseWidth > 0 && !snapshot_.isNull()) {
        const qreal ratio = snapshot_.devicePixelRatio();
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The target is in logical pixels but the source in the pixmap's device pixels, hence the
        // ratio on the source alone.
        painter.drawPixmap(QRectF(10, 0, eraseWidth, measuredHeight), snapshot_,
                           QRectF(10 * ratio, 0, eraseWidth * ratio, measuredHeight * ratio));
    }

    if (caption_.isEmpty()) return;
    painter.setFont(font());
    painter.setPen(FromColorRef(kSkinGrey));
    painter.drawText(10, QFontMetrics(font()).ascent(), caption_);
}

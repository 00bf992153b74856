/*
 * Paints a push button by hand from six stored colours, an optional picture and a few flags. The
 * setters and the mouse and focus handlers only change state or ask for a repaint with update(),
 * and paintEvent() then reads everything afresh. look() reduces hover, press and focus to one of
 * three looks, which currentBackground() and currentForeground() turn into a colour for the
 * painter.
 */
#include "widgets/CButtonST.h"

#include "widgets/ColorRef.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

CButtonST::CButtonST(QWidget* parent) : CButtonST(QString(), parent) {}

CButtonST::CButtonST(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    const QPalette system = QGuiApplication::palette();
    const uint32_t face = ToColorRef(system.color(QPalette::Button));
    const uint32_t buttonText = ToColorRef(system.color(QPalette::ButtonText));
    // The order must match ColorIndex, which serves as the index: background before text, for in,
    // out and focus in turn.
    colors_ = {face, buttonText, face, buttonText, face, buttonText};
}

// With `repaint` false a caller can change several colours and repaint once at the end. The index
// is not checked, so it must be one of the enumerators.
void CButtonST::setColor(ColorIndex index, uint32_t colorRef, bool repaint) {
    colors_[index] = colorRef;
    if (repaint) update();
}

void CButtonST::setBitmaps(const QImage& bitmap, uint32_t transparentColor) {
    // ARGB32 stores each pixel as one QRgb, which the cast of the scan line below relies on. A
    // null bitmap skips the loop and leaves the button without a picture.
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    // Masking off alpha on both sides compares red, green and blue only. A key of 0x0000FF, red in
    // the low byte, becomes 0xFF0000 here and matches pure red pixels.
    const QRgb key = FromColorRef(transparentColor).rgb() & RGB_MASK;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & RGB_MASK) == key) line[x] = 0;
    }
    picture_ = QPixmap::fromImage(image);
    picture_.setDevicePixelRatio(bitmap.devicePixelRatio());
    update();
}

void CButtonST::drawTransparent(bool repaint) {
    transparent_ = true;
    if (repaint) update();
}

void CButtonST::setFlat(bool flat, bool repaint) {
    flat_ = flat;
    if (repaint) update();
}

void CButtonST::drawBorder(bool enable, bool repaint) {
    border_ = enable;
    if (repaint) update();
}

CButtonST::Look CButtonST::look() const {
    // Pointer and press come before focus, so a focused button under the pointer takes the "in"
    // colours. isDown() also covers a press with the space bar.
    if (mouseOver_ || isDown()) return Look::In;
    if (hasFocus()) return Look::Focus;
    return Look::Out;
}

uint32_t CButtonST::currentBackground() const {
    switch (look()) {
    case Look::In: return colors_[BkIn];
    case Look::Focus: return colors_[BkFocus];
    default: return colors_[BkOut];
    }
}

uint32_t CButtonST::currentForeground() const {
    switch (look()) {
    case Look::In: return colors_[FgIn];
    case Look::Focus: return colors_[FgFocus];
    default: return colors_[FgOut];
    }
}

QSize CButtonST::sizeHint() const {
    const QFontMetrics metrics(font());
    QSize hint(metrics.horizontalAdvance(text()) + 16, metrics.height() + 10);
    // Each dimension takes the larger need: a 56 × 26 caption hint and a 32 × 32 picture give 56 ×
    // 36.
    if (!picture_.isNull()) hint = hint.expandedTo(picture_.deviceIndependentSize().toSize() + QSize(4, 4));
    return hint;
}

void CButtonST::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    if (!transparent_) painter.fillRect(area, FromColorRef(currentBackground()));

    // Border: raised at rest and sunken while pressed; a flat button shows it only while the
    // pointer is over it or it is pressed.
    const bool pressed = isDown();
    if (border_ && (!flat_ || mouseOver_ || pressed)) {
        const QColor light(0xA0, 0xA0, 0xA0);
        const QColor dark(0x20, 0x20, 0x20);
        const QColor topLeft = pressed ? dark : light;
        const QColor bottomRight = pressed ? light : dark;
        painter.setPen(topLeft);
        painter.drawLine(area.topLeft(), area.topRight());
        painter.drawLine(area.topLeft(), area.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        painter.drawLine(area.topRight(), area.bottomRight());
    }

    const QPoint shift = pressed ? QPoint(1, 1) : QPoint(0, 0);
    const QString caption = text();
    QRect textArea = area;
    if (!picture_.isNull()) {
        const QSize pictureSize = picture_.deviceIndependentSize().toSize();
        const int gap = caption.isEmpty() ? 0 : 4;
        // Picture, gap and caption are centred as one block. In a button 100 wide, a picture of 24
        // and a caption of 40 make 68, so the picture starts at 16 and the text at 44.
        const int contentWidth = pictureSize.width() + (caption.isEmpty() ? 0 : gap + fontMetrics().horizontalAdvance(caption));
        const int x = area.left() + (area.width() - contentWidth) / 2;
        const int y = area.top() + (area.height() - pictureSize.height()) / 2;
        painter.drawPixmap(QPoint(x, y) + shift, picture_);
        // setLeft() keeps the right edge, so the text area shrinks instead of moving.
        textArea.setLeft(x + pictureSize.width() + gap);
    }
    if (caption.isEmpty()) return;
    painter.setPen(isEnabled() ? FromColorRef(currentForeground()) : palette().color(QPalette::Disabled, QPalette::ButtonText));
    const int alignment = picture_.isNull() ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
    painter.drawText(textArea.translated(shift), alignment, caption);
}

void CButtonST::enterEvent(QEnterEvent* event) {
    mouseOver_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CButtonST::leaveEvent(QEvent* event) {
    mouseOver_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CButtonST::focusInEvent(QFocusEvent* event) {
    // No flag is kept for focus, since look() asks hasFocus() while painting.
    update();
    QAbstractButton::focusInEvent(event);
}

void CButtonST::focusOutEvent(QFocusEvent* event) {
    update();
    QAbstractButton::focusOutEvent(event);
}

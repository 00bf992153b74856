#include "widgets/CColorButton.h"

#include "widgets/ColorRef.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

CColorButton::CColorButton(QWidget* parent) : CColorButton(QString(), parent) {}

CColorButton::CColorButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
}

void CColorButton::setStateColors(uint32_t pressed, uint32_t hot, uint32_t normal, uint32_t disabled) {
    pressedColor_ = pressed;
    hotColor_ = hot;
    normalColor_ = normal;
    disabledColor_ = disabled;
    update();
}

void CColorButton::setTextColor(uint32_t colorRef) {
    textColor_ = colorRef;
    update();
}

uint32_t CColorButton::colorOfState(int state) const {
    switch (state) {
    case Pressed: return pressedColor_;
    case Hot: return hotColor_;
    case Disabled: return disabledColor_;
    default: return normalColor_;
    }
}

QSize CColorButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + 16, metrics.height() + 10);
}

void CColorButton::paintEvent(QPaintEvent*) {
    if (!isEnabled()) state_ = Disabled;
    const QColor colour = FromColorRef(colorOfState(state_));

    QPainter painter(this);
    // Rounded rectangle over the whole client area, corner ellipses of 3 × 3 pixels; the
    // outline has the fill's colour. Not antialiased, so that buttons side by side meet
    // without a seam at any pixel ratio.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(rect(), 1.5, 1.5);

    const QString caption = text();
    if (caption.isEmpty()) return;
    const QFontMetrics metrics(font());
    const int x = width() / 2 - metrics.horizontalAdvance(caption) / 2;
    const int y = height() / 2 - metrics.height() / 2;
    painter.setPen(FromColorRef(textColor_));
    painter.drawText(x, y + metrics.ascent(), caption);
}

void CColorButton::mouseMoveEvent(QMouseEvent* event) {
    if (!tracking_) {
        tracking_ = true;
        state_ = Hot;
        update();
    } else if (!rect().contains(event->position().toPoint())) {
        state_ = Normal;
        update();
        tracking_ = false;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CColorButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        state_ = Pressed;
        update();
    }
    QAbstractButton::mousePressEvent(event);
}

void CColorButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A release outside the button is no longer over it: it rests.
        state_ = rect().contains(event->position().toPoint()) ? Hot : Normal;
        update();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CColorButton::leaveEvent(QEvent* event) {
    // The pointer left without a move being seen outside (it moved fast or the window
    // lost it): the button rests, as when a move outside is seen.
    if (tracking_) {
        tracking_ = false;
        if (state_ != Disabled) state_ = Normal;
        update();
    }
    QAbstractButton::leaveEvent(event);
}

void CColorButton::focusInEvent(QFocusEvent* event) {
    focused_ = 1;
    update();
    QAbstractButton::focusInEvent(event);
}

void CColorButton::focusOutEvent(QFocusEvent* event) {
    focused_ = 0;
    update();
    QAbstractButton::focusOutEvent(event);
}

void CColorButton::changeEvent(QEvent* event) {
    // A button enabled again rests; it does not keep drawing the disabled colour.
    if (event->type() == QEvent::EnabledChange && isEnabled() && state_ == Disabled) {
        state_ = Normal;
        tracking_ = false;
        update();
    }
    QAbstractButton::changeEvent(event);
}

/*
 * Reports a slider's value through a callback when the left mouse button is released, using an
 * event filter that is the slider's child and is deleted with it.
 */
#include "panels/common/SliderRelease.h"

#include <QMouseEvent>
#include <QSlider>

SliderRelease::SliderRelease(QSlider& slider, std::function<void(int)> released)
    : QObject(&slider), slider_(slider), released_(std::move(released)) {
    slider.installEventFilter(this);
}

bool SliderRelease::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the slider's own release handling.
    if (watched == &slider_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && released_)
        released_(slider_.value());
    return false;  // the slider sees the release too
}

SliderRelease* OnLeftButtonRelease(QSlider& slider, std::function<void(int)> released) {
    return new SliderRelease(slider, std::move(released));
}

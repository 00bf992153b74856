#include "panels/common/SliderRelease.h"

#include <QMouseEvent>
#include <QSlider>

SliderRelease::SliderRelease(QSlider& slider, std::function<void(int position)> released)
    : QObject(&slider), slider_(slider), released_(std::move(released)) {
    slider.installEventFilter(this);
}

// The release is seen before the slider handles it, and then goes on to the slider.
bool SliderRelease::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &slider_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && released_)
        released_(slider_.value());
    return QObject::eventFilter(watched, event);
}

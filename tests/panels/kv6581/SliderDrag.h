#pragma once
// Mouse work on a track bar as a user does it: grab the handle, drag it to a value, let go.

#include <gtest/gtest.h>

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

// Where the slider's handle is, and the handle's left edge for `value`, as the style places them.
struct SliderGeometry {
    QRect handle;
    int leftFor(int value) const { return grooveLeft + QStyle::sliderPositionFromValue(0, 100, value, span); }
    int grooveLeft = 0, span = 0;
};

inline SliderGeometry Geometry(const QSlider& slider) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    option.subControls = QStyle::SC_None;
    QStyle* style = slider.style();
    const QRect groove = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
    SliderGeometry g;
    g.handle = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    g.grooveLeft = groove.x();
    g.span = groove.right() - g.handle.width() + 1 - groove.x();
    return g;
}

// Takes the handle with the left button, drags it to `value` and lets it go `beyond` pixels
// further down (outside the slider: the slider keeps the mouse while it is dragged).
inline void Drag(QSlider& slider, int value, int beyond = 0) {
    const SliderGeometry g = Geometry(slider);
    const QPoint grip = g.handle.center();
    const QPoint to(grip.x() + g.leftFor(value) - g.handle.left(), grip.y());
    QTest::mousePress(&slider, Qt::LeftButton, {}, grip);
    QTest::mouseMove(&slider, to);
    ASSERT_EQ(slider.value(), value);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, to + QPoint(0, beyond));
}


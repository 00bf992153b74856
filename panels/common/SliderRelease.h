#pragma once
// A margin slider acts when the user lets go of it with the left mouse button: a release
// addressed to the slider (after a drag or a click on its groove) reports the slider's
// position, whether it changed or not. Moves made with the keyboard or the mouse wheel move
// the slider but report nothing.

#include <QObject>

#include <functional>

class QSlider;

class SliderRelease : public QObject {
    Q_OBJECT
public:
    // Watches `slider` (and is owned by it); `released` gets the position at each release.
    SliderRelease(QSlider& slider, std::function<void(int position)> released);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSlider& slider_;
    std::function<void(int)> released_;
};

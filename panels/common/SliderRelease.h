#pragma once
// A slider whose new position counts only when the user lets go of it with the left mouse
// button: a release of the left button addressed to the slider (after a drag of its handle or
// a click on its groove) reports the position. Keyboard and wheel moves report nothing. The
// release still reaches the slider afterwards.

#include <QObject>

#include <functional>

class QSlider;

class SliderRelease : public QObject {
    Q_OBJECT
public:
    // Watches `slider` (and lives as long as it); `released` gets the slider's position.
    SliderRelease(QSlider& slider, std::function<void(int position)> released);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSlider& slider_;
    std::function<void(int)> released_;
};

// Installs a SliderRelease on `slider`.
SliderRelease* OnLeftButtonRelease(QSlider& slider, std::function<void(int position)> released);

#pragma once
// Drops the user's input (mouse, keyboard, wheel, touch, drag and drop, context menus) to
// one window and its children while it is active, so that the window can keep painting
// during a long operation without starting anything else. Other windows (message boxes)
// keep their input.

#include <QObject>
#include <QPointer>
#include <QWidget>

class UserInputBlocker : public QObject {
    Q_OBJECT
public:
    explicit UserInputBlocker(QWidget* window);
    ~UserInputBlocker() override;

    void setActive(bool active);
    bool isActive() const { return active_; }

    static bool IsUserInput(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    bool active_ = false;
};

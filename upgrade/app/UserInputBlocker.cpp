/*
 * Installs itself as an event filter on the application object while active, and swallows input
 * events aimed at one window. Everything else, such as painting and timers, passes.
 */
#include "upgrade/app/UserInputBlocker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

UserInputBlocker::UserInputBlocker(QWidget* window) : window_(window) {}

UserInputBlocker::~UserInputBlocker() { setActive(false); }

void UserInputBlocker::setActive(bool active) {
    // Calls do not nest: one setActive(false) undoes any number of setActive(true). The
    // destructor's call also ends here when the application object is already gone.
    if (active == active_ || !QCoreApplication::instance()) return;
    active_ = active;
    if (active)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool UserInputBlocker::IsUserInput(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

bool UserInputBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (!active_ || !window_ || !IsUserInput(event)) return false;
    // Returning true stops the event. A child matches through its top-level window; a message box
    // is a top-level window of its own and so keeps its input.
    if (auto* widget = qobject_cast<QWidget*>(watched)) return widget->window() == window_;
    // Qt delivers native input to the QWindow before the widgets, so it has to be stopped there
    // too.
    if (auto* window = qobject_cast<QWindow*>(watched)) return window == window_->windowHandle();
    return false;
}

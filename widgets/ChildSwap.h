#pragma once
// The one way a window replaces the child it shows in an area: the main window's model panel
// and a tabbed panel's page. The old child is hidden and closed (a child frees itself when
// closed) and is gone before its successor is created; the new child is placed and shown.

#include <QPointer>
#include <QRect>
#include <QWidget>

// Hides and closes the child in `slot`, if any, waits until it has freed itself, and empties
// the slot.
void CloseChild(QPointer<QWidget>& slot);

// Puts `child` (null: nothing) into the empty `slot`: moves it onto `area` and shows it.
void ShowChild(QPointer<QWidget>& slot, QWidget* child, const QRect& area);

#pragma once
// What a screen reader hears for each control of a window: the controls whose name says
// nothing (empty, or fewer than two letters, as "x", " -" and "...").

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QWidget>

#include <string>
#include <vector>

// What a screen reader says for a list: on Linux a list's Name is its current entry, and
// whatever name the list was given is not said; its label reaches the reader only as the
// list's label relation (a label whose buddy it is, or the titled group box around it).
inline QString ListLabel(QWidget* list) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
    if (!accessible) return {};
    for (const auto& relation : accessible->relations(QAccessible::Label)) {
        const QString name = relation.first->text(QAccessible::Name);
        if (!name.isEmpty()) return name;
    }
    return {};
}

// The name given to the control, else the one the toolkit makes of it (a button's text);
// for a list, its label (ListLabel).
inline QString AccessibleName(QWidget* widget) {
    if (qobject_cast<QComboBox*>(widget)) return ListLabel(widget);
    if (!widget->accessibleName().isEmpty()) return widget->accessibleName();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// "objectName: name" for every control under `root` that a screen reader reaches (shown, not
// a scroll bar of a scrolling area, which the toolkit names) whose name says nothing.
inline std::vector<std::string> ControlsWithoutName(QWidget* root) {
    std::vector<std::string> silent;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                             qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSlider*>(widget) ||
                             qobject_cast<QProgressBar*>(widget) || qobject_cast<QPlainTextEdit*>(widget);
        if (!control || !widget->isVisibleTo(root) || qobject_cast<QScrollBar*>(widget)) continue;
        if (qobject_cast<QComboBox*>(widget->parentWidget())) continue;  // a list's own edit
        const QString name = AccessibleName(widget);
        int letters = 0;
        for (QChar c : name) letters += c.isLetter() ? 1 : 0;
        if (letters < 2) silent.push_back(widget->objectName().toStdString() + ": \"" + name.toStdString() + "\"");
    }
    return silent;
}

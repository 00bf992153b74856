/*
 * Shows modal message boxes, or hands their text to an installed answerer and returns at once. One
 * process-wide answerer decides which; the recorder installs one that collects messages.
 */
#include "platform/MessageBox.h"

#include <QLocale>

namespace platform {

namespace {
// Created on first use, so it is ready even for callers running during static initialisation.
MessageAnswerer& Answerer() {
    static MessageAnswerer answerer;
    return answerer;
}
}  // namespace

QMessageBox::StandardButton ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
    if (Answerer()) {
        Answerer()(ShownMessage{text, caption});
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Cancel;
    }
    QMessageBox box(icon, caption, text, buttons, owner);
    box.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void SetMessageAnswerer(MessageAnswerer answerer) { Answerer() = std::move(answerer); }

ScopedMessageRecorder::ScopedMessageRecorder() {
    SetMessageAnswerer([this](const ShownMessage& message) { shown_.push_back(message); });
}

// The installed function holds this object's address, so it must be removed here.
ScopedMessageRecorder::~ScopedMessageRecorder() { SetMessageAnswerer({}); }

}  // namespace platform

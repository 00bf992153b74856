#include "platform/MessageBox.h"

#include <QLocale>

namespace platform {

namespace {
MessageAnswerer& Answerer() {
    static MessageAnswerer answerer;
    return answerer;
}
}  // namespace

void ShowMessage(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon) {
    if (Answerer()) {
        Answerer()(ShownMessage{text, caption});
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    box.exec();
}

void SetMessageAnswerer(MessageAnswerer answerer) { Answerer() = std::move(answerer); }

ScopedMessageRecorder::ScopedMessageRecorder() {
    SetMessageAnswerer([this](const ShownMessage& message) { shown_.push_back(message); });
}

ScopedMessageRecorder::~ScopedMessageRecorder() { SetMessageAnswerer({}); }

}  // namespace platform

#pragma once
// Message boxes of both programs. Tests install an answerer, so that no box waits for a
// user; the answerer sees what would have been shown.

#include <QMessageBox>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace platform {

struct ShownMessage {
    QString text;
    QString caption;
};

// A modal box, with one OK button unless `buttons` says otherwise; returns the button that
// closed it (at once under an answerer, which answers OK where there is one). The button
// texts are English.
QMessageBox::StandardButton ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                                        QMessageBox::Icon icon = QMessageBox::NoIcon,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

using MessageAnswerer = std::function<void(const ShownMessage&)>;
// Installs an answerer in place of real boxes; an empty one restores them.
void SetMessageAnswerer(MessageAnswerer answerer);

// Records every message while it lives and answers it at once.
class ScopedMessageRecorder {
public:
    ScopedMessageRecorder();
    ~ScopedMessageRecorder();
    const std::vector<ShownMessage>& shown() const { return shown_; }

private:
    std::vector<ShownMessage> shown_;
};

}  // namespace platform

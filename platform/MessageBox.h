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

// A modal box with one OK button; returns when it is closed (at once under an answerer).
void ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                 QMessageBox::Icon icon = QMessageBox::NoIcon);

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

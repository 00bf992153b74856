/*
 * Enforces the limit as a validator that compares each proposed text with the current one.
 */
#include "upgrade/app/TypingLimit.h"

#include <QLineEdit>

TypingLimit::TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), edit_(edit), limit_(limit) {
    current_ = edit->text();
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { current_ = text; });
    edit->setValidator(this);
}

void TypingLimit::setText(const QString& text) {
    settingByProgram_ = true;
    edit_->setText(text);
    settingByProgram_ = false;
}

QValidator::State TypingLimit::validate(QString& input, int&) const {
    // Above the limit only shrinking passes: with limit 10 and 15 characters set, 14 are accepted
    // and another 15 refused.
    if (settingByProgram_ || input.size() <= limit_ || input.size() < current_.size()) return Acceptable;
    return Invalid;
}

/*
 * Limits typing by trimming the input inside validate(), which QLineEdit consults before it
 * accepts an edit.
 */
#include "widgets/TypedLengthLimit.h"

#include <QLineEdit>

#include <algorithm>

TypedLengthLimit::TypedLengthLimit(QLineEdit& edit, int limit)
    : QValidator(&edit), edit_(edit), limit_(limit), currentLength_(static_cast<int>(edit.text().size())) {
    connect(&edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { currentLength_ = static_cast<int>(text.size()); });
    edit.setValidator(this);
}

void TypedLengthLimit::setText(const QString& text) {
    // The flag makes validate() pass this text untouched.
    settingText_ = true;
    edit_.setText(text);
    settingText_ = false;
}

QValidator::State TypedLengthLimit::validate(QString& input, int& pos) const {
    if (settingText_) return Acceptable;
    // Going backwards keeps the indexes still to be visited valid after a removal.
    for (qsizetype i = input.size(); i-- > 0;) {
        if (!refused_.contains(input[i])) continue;
        input.remove(i, 1);
        if (i < pos) --pos;
    }
    // With a limit of 8, a shown text of 12 may shrink to 11 but not grow to 13.
    const int allowed = std::max(limit_, currentLength_);
    const int excess = static_cast<int>(input.size()) - allowed;
    if (excess <= 0) return Acceptable;
    // What was just typed or pasted ends at the cursor: keep as much of it as fits.
    if (excess > pos) return Invalid;
    // Limit 8, "WXYZ" pasted into "abcdef" after "ab": two too many, so "YZ" goes and "abWXcdef"
    // remains.
    input.remove(pos - excess, excess);
    pos -= excess;
    return Acceptable;
}

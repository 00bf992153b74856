#pragma once
// A name field's limit on typed characters: typing and pasting cannot make the text longer
// than the limit, but a longer text set by the program (a name read from a device) is shown
// in full and can still be shortened.

#include <QValidator>

class QLineEdit;

class TypedLengthLimit : public QValidator {
    Q_OBJECT
public:
    // Installs itself as the validator of `edit`.
    TypedLengthLimit(QLineEdit& edit, int limit);

    State validate(QString& input, int& pos) const override;

private:
    int limit_;
    int currentLength_ = 0;  // length of the field's text before the edit being checked
};

#pragma once
// A name field's limit on typed characters: typing and pasting cannot make the text longer
// than the limit (a paste keeps what fits), but a longer text that the program shows through
// setText() (a name read from a device) stays in full and can still be shortened. Some
// characters can be refused outright.

#include <QValidator>

class QLineEdit;

class TypedLengthLimit : public QValidator {
    Q_OBJECT
public:
    // Installs itself as the validator of `edit`.
    TypedLengthLimit(QLineEdit& edit, int limit);

    // Shows `text` in the field in full, whatever its length.
    void setText(const QString& text);

    // Characters that typing and pasting never put into the field (they are dropped).
    void setRefusedCharacters(const QString& characters) { refused_ = characters; }

    State validate(QString& input, int& pos) const override;

private:
    QLineEdit& edit_;
    int limit_;
    bool settingText_ = false;
    int currentLength_ = 0;  // length of the field's text before the edit being checked
    QString refused_;
};

#pragma once
// The text limit of an edit control: the user may type at most `limit` characters, while
// text that the program sets is taken whole. A longer text set by the program can still be
// shortened by the user, but not lengthened or replaced by one of the same length.

#include <QString>
#include <QValidator>

class QLineEdit;

class TypingLimit : public QValidator {
    Q_OBJECT
public:
    TypingLimit(QLineEdit* edit, int limit);

    // Sets the edit's text as the program does, without the limit.
    void setText(const QString& text);

    State validate(QString& input, int& pos) const override;

private:
    QLineEdit* edit_;
    int limit_;
    QString current_;  // the text before the edit being validated
    bool settingByProgram_ = false;
};

#pragma once
// The main window's flat rounded button: one fill-and-outline colour per mouse state and a
// centred caption in the text colour that the owner sets.

#include <QAbstractButton>

#include <cstdint>

class CColorButton : public QAbstractButton {
    Q_OBJECT
public:
    enum State { Normal = 0, Pressed = 1, Hot = 2, Disabled = 3 };

    explicit CColorButton(QWidget* parent = nullptr);
    CColorButton(const QString& text, QWidget* parent);

    int state() const { return state_; }
    bool focused() const { return focused_ != 0; }

    // Colours are 0x00BBGGRR values; each setter repaints.
    void setStateColors(uint32_t pressed, uint32_t hot, uint32_t normal, uint32_t disabled);
    void setTextColor(uint32_t colorRef);
    uint32_t textColor() const { return textColor_; }
    uint32_t colorOfState(int state) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int state_ = Normal;
    int focused_ = 0;
    uint32_t pressedColor_ = 0x36312E;
    uint32_t hotColor_ = 0x36312E;
    uint32_t normalColor_ = 0x36312E;
    uint32_t disabledColor_ = 0x36312E;
    uint32_t textColor_ = 0x808080;
    // Set while the pointer is being followed (the first move over the button starts it,
    // leaving the button ends it).
    bool tracking_ = false;
};

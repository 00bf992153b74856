#pragma once
// The owner-drawn button of the panel pages and tab bars: colours for the pointer over it or
// pressed ("in"), at rest ("out") and with the keyboard focus, an optional picture with a
// transparent colour, flat or raised, with or without a border, opaque or transparent.

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>

#include <array>
#include <cstdint>

class CButtonST : public QAbstractButton {
    Q_OBJECT
public:
    enum ColorIndex { BkIn = 0, FgIn, BkOut, FgOut, BkFocus, FgFocus };

    explicit CButtonST(QWidget* parent = nullptr);
    CButtonST(const QString& text, QWidget* parent);

    // Colours are 0x00BBGGRR values. Until set, the backgrounds are the system's button face
    // and the texts the system's button text.
    void setColor(ColorIndex index, uint32_t colorRef, bool repaint = true);
    uint32_t color(ColorIndex index) const { return colors_[index]; }

    // The picture for every mouse state; pixels of `transparentColor` let the background through.
    void setBitmaps(const QImage& bitmap, uint32_t transparentColor);
    // The parent's background shows where nothing is drawn (no background fill).
    void drawTransparent(bool repaint = true);
    void setFlat(bool flat, bool repaint = true);
    void drawBorder(bool enable, bool repaint = true);

    bool isFlat() const { return flat_; }
    bool isTransparent() const { return transparent_; }
    bool hasBorder() const { return border_; }
    bool isMouseOver() const { return mouseOver_; }
    const QPixmap& picture() const { return picture_; }

    // The background and text colours that the button's state calls for now.
    uint32_t currentBackground() const;
    uint32_t currentForeground() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class Look { In, Focus, Out };
    Look look() const;

    std::array<uint32_t, 6> colors_{};
    QPixmap picture_;
    bool transparent_ = false;
    bool flat_ = true;
    bool border_ = true;
    bool mouseOver_ = false;
};

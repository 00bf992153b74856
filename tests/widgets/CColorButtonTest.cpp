/*
 * Checks that CColorButton moves between its normal, hot, pressed and disabled states and paints
 * the matching colour. Events are sent straight to a button that is never shown, and the state is
 * read back both from state() and from the centre pixel of a grabbed image. A last group of checks
 * covers focus, which must not change the picture, and the placing of the caption.
 */
#include "widgets/CColorButton.h"
#include "widgets/ColorRef.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr uint32_t kPressed = 0x0000C0;
constexpr uint32_t kHot = 0x00C000;
constexpr uint32_t kNormal = 0xC00000;
constexpr uint32_t kDisabled = 0x404040;
constexpr uint32_t kText = 0xFFFFFF;

// A button with a colour of its own for every state, so that a pixel tells the state.
class CColorButtonTest : public ::testing::Test {
protected:
    // The caption is empty on purpose: text in the middle would cover the pixel that drawnColour()
    // samples.
    CColorButtonTest() : button(QString(), nullptr) {
        button.resize(120, 40);
        button.setStateColors(kPressed, kHot, kNormal, kDisabled);
        button.setTextColor(kText);
    }

    uint32_t drawnColour() {
        const QImage image = button.grab().toImage();
        // The centre is taken from the image's own size, so it stays the middle when the grab has
        // more pixels than the widget has units.
        return ToColorRef(image.pixelColor(image.width() / 2, image.height() / 2));
    }

    void moveTo(QPoint pos) {
        // Positions may lie outside the button, as a widget that follows the mouse can receive
        // them. At 120 by 40, (-5, 50) is outside in both directions.
        QMouseEvent move(QEvent::MouseMove, pos, button.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &move);
    }

    CColorButton button;
};

TEST_F(CColorButtonTest, PointerOnAndOffDrawsHotThenNormal) {
    EXPECT_EQ(drawnColour(), kNormal);
    moveTo(QPoint(10, 10));
    EXPECT_EQ(button.state(), CColorButton::Hot);
    EXPECT_EQ(drawnColour(), kHot);
    moveTo(QPoint(20, 12));  // still over it
    EXPECT_EQ(drawnColour(), kHot);
    moveTo(QPoint(-5, 50));
    EXPECT_EQ(button.state(), CColorButton::Normal);
    EXPECT_EQ(drawnColour(), kNormal);
    // Following ended with the move outside: the next move over the button starts it again.
    moveTo(QPoint(10, 10));
    EXPECT_EQ(drawnColour(), kHot);
}

TEST_F(CColorButtonTest, LeavingWithoutAMoveOutsideRests) {
    moveTo(QPoint(10, 10));
    // Here no move outside is sent before the leave event, so the leave alone has to end the hot
    // state.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(drawnColour(), kNormal);
}

TEST_F(CColorButtonTest, PressAndReleaseDrawPressedThenHotAndClick) {
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    moveTo(QPoint(10, 10));
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(button.state(), CColorButton::Pressed);
    EXPECT_EQ(drawnColour(), kPressed);
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The release happens over the button, so it returns to hot rather than to normal, and the
    // press and release together count as one click.
    EXPECT_EQ(drawnColour(), kHot);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(CColorButtonTest, DisabledDrawsTheDisabledColourWhateverItsState) {
    moveTo(QPoint(10, 10));
    button.setEnabled(false);
    EXPECT_EQ(drawnColour(), kDisabled);
    EXPECT_EQ(button.state(), CColorButton::Disabled);
    // Enabled again, it rests rather than keep the disabled look.
    button.setEnabled(true);
    // The last move was over the button, yet it comes back as normal, not hot: disabling has ended
    // the earlier hover state.
    EXPECT_EQ(drawnColour(), kNormal);
}

TEST_F(CColorButtonTest, FocusIsKeptButNotDrawn) {
    const QImage before = button.grab().toImage();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    // The focus events are sent directly because the button's window is never shown and so would
    // not get real focus. Comparing whole images catches a focus frame anywhere, not just at the
    // centre.
    QApplication::sendEvent(&button, &in);
    EXPECT_TRUE(button.focused());
    EXPECT_EQ(button.grab().toImage(), before);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&button, &out);
    EXPECT_FALSE(button.focused());
}

// Bounding box of the pixels that differ from the fill, inside the rounded outline.
QRect CaptionPixels(const QImage& image, uint32_t fill) {
    // Starts as a null rectangle and grows by one pixel at a time, so it is still null if no pixel
    // differs. The two-pixel margin keeps the outline and its corners from being counted as
    // caption.
    QRect box;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (ToColorRef(image.pixelColor(x, y)) != fill) box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(CColorButtonTest, CaptionIsCentredAndAnEmptyOneDrawsOnlyTheShape) {
    EXPECT_TRUE(CaptionPixels(button.grab().toImage(), kNormal).isNull());

    button.setText(QStringLiteral("SCANNING"));
    const QRect caption = CaptionPixels(button.grab().toImage(), kNormal);
    ASSERT_FALSE(caption.isNull());
    // The box's centre is expected within 2 of x = 60 and within 3 of y = 20. Capitals have no
    // descenders, so their pixels need not be centred exactly where the text line is.
    EXPECT_NEAR(caption.center().x(), button.width() / 2, 2);
    EXPECT_NEAR(caption.center().y(), button.height() / 2, 3);
}

}  // namespace

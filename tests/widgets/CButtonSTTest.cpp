/*
 * Checks two ready-made looks of CButtonST, a plain dark grey button and a bitmap button that is
 * see-through where its picture is black. Pointer and focus changes are produced with synthetic
 * events, then the button's reported colours or the pixels of a grabbed image are compared.
 */
#include "widgets/CButtonST.h"
#include "widgets/ColorRef.h"
#include "widgets/SkinButtonSetups.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QTest>

namespace {

// Read from the application palette at the time of the call, so the expected colour follows the
// platform's theme and is not a fixed number.
uint32_t SystemButtonText() { return ToColorRef(QGuiApplication::palette().color(QPalette::ButtonText)); }

void Enter(QWidget& widget) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)));
    // sendEvent delivers before it returns, so the button's state can be read on the next line and
    // the real cursor's position plays no part.
    QApplication::sendEvent(&widget, &enter);
}

void Leave(QWidget& widget) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
}

TEST(SkinColourButtonTest, DarkGreyWithGreyTextExceptTheFocusedText) {
    QWidget window;
    // The button is a child of a window on the stack. Declared after it, it is destroyed first and
    // leaves the parent's list, so the window does not delete it a second time.
    CButtonST button(QStringLiteral("Apply"), &window);
    auto* other = new CButtonST(QStringLiteral("Other"), &window);
    other->move(0, 50);
    button.resize(80, 24);
    SetUpSkinColourButton(button);
    window.show();
    // A widget gets keyboard focus only in an active window; without this wait the focused state
    // below might not be reached.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct Look {
        const char* when;
        uint32_t background;
        uint32_t text;
    };
    // Parks the focus on the other button, so that the first look is taken without it.
    other->setFocus();
    const Look rest{"at rest", button.currentBackground(), button.currentForeground()};
    Enter(button);
    const Look over{"pointer over", button.currentBackground(), button.currentForeground()};
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    const Look pressed{"pressed", button.currentBackground(), button.currentForeground()};
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    Leave(button);
    button.setFocus();
    const Look focused{"focused", button.currentBackground(), button.currentForeground()};

    for (const Look& look : {rest, over, pressed})
        EXPECT_EQ(look.background, 0x404040u) << look.when;
    for (const Look& look : {rest, over, pressed}) EXPECT_EQ(look.text, 0x808080u) << look.when;
    EXPECT_EQ(focused.background, 0x404040u);
    EXPECT_EQ(focused.text, SystemButtonText()) << "the focused text colour is never set";

    const QImage image = button.grab().toImage();
    // The checks above ask the button for its colours; this one confirms that painting really uses
    // the background colour.
    EXPECT_EQ(ToColorRef(image.pixelColor(2, 2)), 0x404040u);
}

// A parent in one colour, to see what the transparent tab button lets through.
class ColourField : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 255)); }
};

TEST(BitmapTabButtonTest, BlackIsTransparentAndNoBorderIsDrawn) {
    ColourField field;
    field.resize(100, 60);
    CButtonST button(&field);
    button.setGeometry(10, 10, 40, 20);

    QImage bitmap(40, 20, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    // The green block covers x 10 to 29 and y 5 to 14 of the picture and leaves a black margin
    // around it.
    for (int y = 5; y < 15; ++y)
        for (int x = 10; x < 30; ++x) bitmap.setPixelColor(x, y, QColor(0, 200, 0));
    SetUpBitmapTabButton(button, bitmap);
    EXPECT_TRUE(button.isTransparent());
    EXPECT_TRUE(button.isFlat());
    EXPECT_FALSE(button.hasBorder());

    Enter(button);  // a flat button with a border would show it now
    // The parent is grabbed, not the button, because what shows through can only be seen with both
    // drawn. The button sits at (10, 10), so field pixel (30, 20) is button pixel (20, 10), inside
    // the green block, and (12, 12) is (2, 2), in the black margin.
    const QImage image = field.grab().toImage();
    EXPECT_EQ(image.pixelColor(10 + 20, 10 + 10), QColor(0, 200, 0)) << "the picture";
    EXPECT_EQ(image.pixelColor(10 + 2, 10 + 2), QColor(0, 0, 255)) << "black lets the parent through";
    EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 0, 255)) << "no border";

    // Changing the picture later works the same way.
    bitmap.fill(QColor(200, 0, 0));
    SetUpBitmapTabButton(button, bitmap);
    // The same point that let the blue through before is now covered, because the new picture has
    // no black there.
    EXPECT_EQ(field.grab().toImage().pixelColor(12, 12), QColor(200, 0, 0));
}

}  // namespace

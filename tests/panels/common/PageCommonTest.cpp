/*
 * Checks the look shared by the pages by reading pixels and palettes. The background is sampled at
 * chosen points in its own size and again after being painted over a larger area. The palette test
 * applies two colour sets in turn to a page with one control of each of four kinds.
 */
#include "panels/common/PageBackground.h"
#include "panels/common/PageColours.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

const QColor kBack(46, 49, 54);

TEST(PageBackground, PlainWithALightLineAcrossRowNine) {
    const QImage& image = PageBackground();
    ASSERT_EQ(image.size(), QSize(590, 500));
    // Plain everywhere but row 9.
    for (int y : {0, 8, 10, 250, 499})
        for (int x : {0, 100, 295, 589}) EXPECT_EQ(image.pixelColor(x, y), kBack) << x << "," << y;
    // Row 9: near white in the middle, fading into the background at both ends.
    EXPECT_GT(image.pixelColor(295, 9).lightness(), 230);
    EXPECT_LE(std::abs(image.pixelColor(0, 9).lightness() - kBack.lightness()), 2);
    EXPECT_LE(std::abs(image.pixelColor(589, 9).lightness() - kBack.lightness()), 2);
    // One pair of points on each side of the middle shows that the line rises towards it and falls
    // away after it.
    EXPECT_LT(image.pixelColor(100, 9).lightness(), image.pixelColor(200, 9).lightness());
    EXPECT_GT(image.pixelColor(400, 9).lightness(), image.pixelColor(500, 9).lightness());
}

TEST(PageBackground, StretchesOverTheWholeArea) {
    // 885 by 750 is one and a half times the image's 590 by 500. Any corner the painting missed
    // would stay red.
    QImage target(885, 750, QImage::Format_RGB32);
    target.fill(Qt::red);
    QPainter painter(&target);
    PaintPageBackground(painter, target.rect());
    painter.end();
    EXPECT_EQ(target.pixelColor(0, 0), kBack);
    EXPECT_EQ(target.pixelColor(884, 749), kBack);
    // Row 9 of 500 lands at row 13 or 14 of 750.
    EXPECT_GT(std::max(target.pixelColor(442, 13).lightness(), target.pixelColor(442, 14).lightness()), 200);
}

TEST(PageColours, EachControlKindGetsItsColours) {
    QWidget page;
    auto* edit = new QLineEdit(&page);
    auto* list = new QComboBox(&page);
    auto* label = new QLabel("Label", &page);
    auto* button = new QPushButton("Button", &page);
    // Kept for comparison, since plain buttons must come through with their palette unchanged.
    const QPalette buttonBefore = button->palette();
    ApplyPageColours(page, kReadOutPageColours);

    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(192, 192, 192));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(64, 64, 64));
    EXPECT_EQ(list->palette().color(QPalette::ButtonText), QColor(16, 16, 16));
    EXPECT_EQ(list->palette().color(QPalette::Button), QColor(255, 255, 255));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(label->palette().color(QPalette::Window), kBack);
    // A label paints its Window colour only when it fills its own background.
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(button->palette(), buttonBefore);

    // A second set replaces the first on the same controls: the edit's text goes from 192 to 16.
    ApplyPageColours(page, kCommonPageColours);
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(16, 16, 16));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 255, 255));
}

}  // namespace

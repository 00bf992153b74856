#include "widgets/CMyGroupBox.h"
#include "widgets/ColorRef.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

namespace {

// A parent that paints itself in one colour: the "skin" under the frame.
class ColourField : public QWidget {
public:
    QColor colour = Qt::red;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

constexpr uint32_t kFrameColour = 0xA8A8A8;

class CMyGroupBoxTest : public ::testing::Test {
protected:
    CMyGroupBoxTest() : box(&field) {
        field.resize(300, 200);
        box.setGeometry(20, 30, 240, 120);
    }

    // The colour on the frame's top line, just right of where the caption starts.
    QColor onTopLine() {
        const QImage image = field.grab().toImage();
        return image.pixelColor(box.pos() + QPoint(13, 8));
    }

    ColourField field;
    CMyGroupBox box;
};

// Blanks only: the caption draws no glyphs over the line, so the copy alone decides.
QString BlankCaption(int measuredWidthAtLeast) {
    QString caption;
    const QFontMetrics measuring(CMyGroupBox::MeasuringFont());
    while (measuring.horizontalAdvance(caption) < measuredWidthAtLeast) caption += QLatin1Char(' ');
    return caption;
}

TEST_F(CMyGroupBoxTest, CopiesTheBackgroundBehindOnlyCaptionsWiderThan35Pixels) {
    EXPECT_EQ(ToColorRef(onTopLine()), kFrameColour) << "empty caption";

    box.setText(QStringLiteral(" "));
    ASSERT_LE(QFontMetrics(CMyGroupBox::MeasuringFont()).horizontalAdvance(box.text()), 35);
    EXPECT_EQ(ToColorRef(onTopLine()), kFrameColour) << "narrow caption";

    box.setText(BlankCaption(60));
    EXPECT_EQ(onTopLine(), QColor(Qt::red)) << "wide caption";
}

TEST_F(CMyGroupBoxTest, TakesTheBackgroundSnapshotOnce) {
    box.setText(BlankCaption(60));
    EXPECT_FALSE(box.hasSnapshot());
    EXPECT_EQ(onTopLine(), QColor(Qt::red));
    EXPECT_TRUE(box.hasSnapshot());

    field.colour = Qt::blue;
    const QImage image = field.grab().toImage();
    EXPECT_EQ(image.pixelColor(box.pos() + QPoint(13, 8)), QColor(Qt::red)) << "behind the caption: the first copy";
    EXPECT_EQ(image.pixelColor(box.pos() + QPoint(120, 60)), QColor(Qt::blue)) << "inside the frame: the skin shows";
}

}  // namespace

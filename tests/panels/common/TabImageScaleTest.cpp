// The tab images of the KV4470 and KV6581 panels on a screen of 1 and of 1.5 device pixels
// per unit (96 and 144 dpi): the positions scale, the images keep their pixel sizes and are
// drawn one to one, so that they stay sharp. The program runs once per scale factor,
// given in KORVENTA_TEST_SCALE (QT_SCALE_FACTOR must be set before the application object).

#include "panels/common/TabArtwork.h"
#include "panels/kv4470/CMyKV4470.h"
#include "panels/kv6581/CMyKV6581.h"
#include "platform/MessageBox.h"
#include "tests/converters/kv4470/SimulatedKV4470.h"
#include "tests/converters/kv6581/SimulatedKV6581.h"
#include "widgets/CButtonST.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>

namespace {

double ScaleFactor() { return qEnvironmentVariableIsEmpty("KORVENTA_TEST_SCALE") ? 1.0 : qEnvironmentVariable("KORVENTA_TEST_SCALE").toDouble(); }

struct Tab {
    QPoint position;  // 96-dpi design units
    QSize pixels;
};

void ExpectTabs(CTabbedPanel& panel, std::initializer_list<Tab> tabs) {
    const double ratio = ScaleFactor();
    ASSERT_DOUBLE_EQ(panel.devicePixelRatioF(), ratio);
    int n = 1;
    for (const Tab& tab : tabs) {
        SCOPED_TRACE(testing::Message() << "tab " << n << " at " << ratio);
        const CButtonST* button = panel.tabButton(n++);
        // The image's own pixels, shown one to one.
        EXPECT_EQ(button->picture().size(), tab.pixels);
        EXPECT_DOUBLE_EQ(button->picture().devicePixelRatio(), ratio);
        // The position scales with the screen: in device pixels it is the design position
        // times the ratio.
        EXPECT_EQ(button->pos(), tab.position);
        // The button holds the image and not a pixel more than rounding asks.
        const QSize units = button->size();
        EXPECT_EQ(units, QSize(int(std::ceil(tab.pixels.width() / ratio - 1e-9)),
                               int(std::ceil(tab.pixels.height() / ratio - 1e-9))));
        EXPECT_LT(units.width() * ratio - tab.pixels.width(), ratio);
    }
}

TEST(TabImagesAtTheScreensScale, KV4470) {
    SimulatedKV4470 kv;
    platform::ScopedMessageRecorder messages;
    CMyKV4470 panel(nullptr, kv.state);
    panel.show();
    ExpectTabs(panel, {{{76, 34}, {50, 75}}, {{152, 32}, {100, 75}}, {{275, 30}, {55, 75}},
                       {{360, 34}, {85, 75}}, {{480, 30}, {55, 75}}});
    if (ScaleFactor() == 1.5) { EXPECT_EQ(panel.tabButton(2)->pos() * 1.5, QPoint(228, 48)); }
}

TEST(TabImagesAtTheScreensScale, KV6581) {
    SimulatedKV6581 kv;
    platform::ScopedMessageRecorder messages;
    CMyKV6581 panel(nullptr, kv.state);
    panel.show();
    ExpectTabs(panel, {{{76, 34}, {50, 75}}, {{152, 32}, {100, 75}}, {{275, 34}, {85, 75}}, {{380, 30}, {55, 75}}});
}

TEST(TabImagesAtTheScreensScale, ButtonSizeForAnImage) {
    EXPECT_EQ(TabButtonSize({100, 75}, 1.0), QSize(100, 75));
    EXPECT_EQ(TabButtonSize({100, 75}, 1.5), QSize(67, 50));
    EXPECT_EQ(TabButtonSize({50, 75}, 1.5), QSize(34, 50));
    EXPECT_EQ(TabButtonSize({55, 75}, 2.0), QSize(28, 38));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(ScaleFactor()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

/*
 * Covers how a changed setting is stored and sent, and when a slider reports its position. The
 * first test learns the order from inside the send callback, which copies what the field holds at
 * that moment. The slider tests collect the reported positions in a vector while mouse, key and
 * wheel events are sent to a real slider.
 */
#include "panels/common/ApplySetting.h"
#include "panels/common/SliderRelease.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <string>
#include <vector>

namespace {

// What the send sees of the field tells the order; Manual Apply only stores.
TEST(ApplySetting, StoredAlwaysSentOnlyInAutoApplyInTheCallersOrder) {
    // The field starts at 1 and is set to 7. A send that sees 7 came after the store, one that
    // sees 1 came before it, and -1 means that the callback never ran.
    const struct {
        uint8_t applyMode;
        SettingOrder order;
        int sendSaw;  // -1: not sent
    } cases[] = {
        {0, SettingOrder::StoreThenSend, 7},
        {0, SettingOrder::SendThenStore, 1},
        {1, SettingOrder::StoreThenSend, -1},
        {1, SettingOrder::SendThenStore, -1},
    };
    for (const auto& c : cases) {
        uint8_t field = 1;
        int seen = -1;
        ApplySetting(c.applyMode, field, 7, [&] { seen = field; }, c.order);
        EXPECT_EQ(field, 7);
        EXPECT_EQ(seen, c.sendSaw) << int(c.applyMode) << " " << int(c.order);
    }
    uint8_t field = 1;
    int seen = -1;
    // Takes no apply mode: the callback runs and still sees the old 1.
    SendThenStoreAlways(field, 3, [&] { seen = field; });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(field, 3);
}

class SliderReleaseTest : public testing::Test {
protected:
    QSlider slider{Qt::Horizontal};
    std::vector<int> released;
    void SetUp() override {
        slider.setRange(0, 100);
        slider.setValue(5);
        slider.resize(200, 24);
        new SliderRelease(slider, [this](int position) { released.push_back(position); });
        slider.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    }
};

TEST_F(SliderReleaseTest, ALeftButtonReleaseReportsThePosition) {
    // Near the right end of the 200-pixel slider, so the click must move it up from 5.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(190, 12));  // on the groove
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], slider.value());
    EXPECT_GT(slider.value(), 5);
    QTest::mouseClick(&slider, Qt::RightButton, {}, QPoint(190, 12));
    EXPECT_EQ(released.size(), 1u);
}

TEST_F(SliderReleaseTest, KeysAndTheWheelMoveTheSliderButReportNothing) {
    QTest::keyClick(&slider, Qt::Key_Right);
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(slider.value(), 100);
    // A negative delta turns the wheel downwards. The slider stands at its maximum, so a lower
    // value proves that the event arrived.
    QWheelEvent wheel(QPointF(100, 12), slider.mapToGlobal(QPointF(100, 12)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&slider, &wheel);
    EXPECT_LT(slider.value(), 100);
    EXPECT_TRUE(released.empty());
}

}  // namespace

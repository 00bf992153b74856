// The pieces every model's pages share: the page base's template and the slider that counts
// only when let go.

#include "panels/common/CPanelPage.h"
#include "panels/common/SliderRelease.h"
#include "widgets/CMyGroupBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>

#include <array>
#include <vector>

namespace {

// Sends a press and then a release with the given button straight to the middle of the slider. The
// release names the button but lists none as still held, as a real one does.
void Release(QSlider& slider, Qt::MouseButton button) {
    const QPointF at = slider.rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, slider.mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(&slider, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, slider.mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &release);
}

// Counts the releases that arrive and then handles them as usual, which shows whether the release
// hook lets events through.
struct RecordingSlider : QSlider {
    int releases = 0;
    void mouseReleaseEvent(QMouseEvent* event) override {
        ++releases;
        QSlider::mouseReleaseEvent(event);
    }
};

TEST(SliderRelease, OnlyALeftReleaseReportsThePosition) {
    RecordingSlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.resize(200, 20);
    slider.show();
    std::vector<int> reported;
    OnLeftButtonRelease(slider, [&](int position) { reported.push_back(position); });

    // A value set by code, an arrow key and a right-button release may each reach the slider, but
    // none of them counts as letting go.
    slider.setValue(30);
    QTest::keyClick(&slider, Qt::Key_Right);
    Release(slider, Qt::RightButton);
    EXPECT_TRUE(reported.empty());

    Release(slider, Qt::LeftButton);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], slider.value());
    // One right and one left release.
    EXPECT_EQ(slider.releases, 2) << "every release reaches the slider";
}

class TemplatePage : public CPanelPage {
public:
    TemplatePage(ControlPanelState& state, std::span<const PageControl> controls) : CPanelPage(nullptr, state) {
        createFromTemplate(controls);
    }
};

// Dialog units follow the layout's dpi; a list's template height is its dropped-down height;
// group frames are the skin's.
TEST(CPanelPage, TemplateControls) {
    constexpr std::array<PageControl, 2> controls{{
        {"list", ControlKind::List, "", {100, 40, 80, 100}},
        {"group", ControlKind::GroupBox, "Group", {10, 10, 200, 60}, false},
    }};
    for (int dpi : {96, 144}) {
        ControlPanelState state;
        state.dpiX = state.dpiY = dpi;
        TemplatePage page(state, controls);
        auto* list = page.findChild<QComboBox*>("list");
        ASSERT_TRUE(list);
        // At 96 dpi a unit is 1.5 pixels across and 1.625 down: 100 and 40 give 150 and 65. At 144
        // dpi they give 225 and 97.5, rounded to 98.
        EXPECT_EQ(list->pos(), dpi == 96 ? QPoint(150, 65) : QPoint(225, 98));
        EXPECT_EQ(list->width(), dpi == 96 ? 120 : 180);
        EXPECT_EQ(list->height(), list->sizeHint().height());
        auto* group = page.findChild<CMyGroupBox*>("group");
        ASSERT_TRUE(group);
        EXPECT_EQ(group->text(), "Group");
        // Hidden by the false that ends its template entry.
        EXPECT_TRUE(group->isHidden());
    }
}

}  // namespace

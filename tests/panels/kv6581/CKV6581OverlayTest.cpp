#include "panels/kv6581/CKV6581_Overlay.h"
#include "converters/common/ModelTransactions.h"
#include "converters/common/PcControlCheck.h"
#include "converters/kv6581/KV6581Model.h"
#include "converters/kv6581/KV6581Transactions.h"
#include "tests/converters/kv6581/SimulatedKV6581.h"
#include "tests/panels/kv6581/SliderDrag.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Commands = std::vector<std::pair<uint8_t, uint8_t>>;

// An overlays page opened on what a simulated KV6581 holds (the record read from it first).
struct OpenOverlay {
    SimulatedKV6581 kv;
    std::unique_ptr<CKV6581_Overlay> page;

    explicit OpenOverlay(sim::KV6581Settings settings = {}, uint8_t applyMode = 0,
                         const sim::DeviceSetup& setup = {})
        : kv(setup) {
        kv.device->setSettings(settings);
        RefreshModel(kv.state, kKV6581Model);
        kv.state.kv6581Status.applyMode = applyMode;
        page = std::make_unique<CKV6581_Overlay>(nullptr, kv.state);
        page->resize(750, 540);
        page->show();
    }
    template <typename T>
    T* get(const char* name) const { return page->control<T>(name); }
};

struct MarginCase {
    const char* slider;
    const char* edit;
    uint8_t command;
    uint8_t KV6581Status::* field;
    uint8_t sim::KV6581Settings::* deviceField;
};

const MarginCase kMargins[] = {
    {"verticalMarginSlider", "verticalMarginEdit", 0x85, &KV6581Status::verticalMargin,
     &sim::KV6581Settings::verticalMargin},
    {"horizontalMarginSlider", "horizontalMarginEdit", 0x86, &KV6581Status::horizontalMargin,
     &sim::KV6581Settings::horizontalMargin},
};

TEST(CKV6581Overlay, OpeningShowsTheRecordAndSendsNothing) {
    OpenOverlay p({0, 0, 0, 2, 5, 100, 3, 1});
    EXPECT_EQ(p.get<QComboBox>("overlaysList")->currentText(), "Delay 5 seconds");
    EXPECT_EQ(p.get<QLineEdit>("verticalMarginEdit")->text(), "5%");
    EXPECT_EQ(p.get<QSlider>("verticalMarginSlider")->value(), 5);
    EXPECT_EQ(p.get<QLineEdit>("horizontalMarginEdit")->text(), "100%");
    EXPECT_EQ(p.get<QSlider>("horizontalMarginSlider")->value(), 100);
    EXPECT_EQ(p.get<QComboBox>("imageFlipList")->currentText(), "Horizonal & Vertical");
    EXPECT_EQ(p.get<QComboBox>("freezeList")->currentText(), "ON");
    EXPECT_TRUE(p.get<QComboBox>("freezeList")->isHidden());
    EXPECT_TRUE(p.get<QLabel>("freezeLabel")->isHidden());
    for (const char* slider : {"verticalMarginSlider", "horizontalMarginSlider"}) {
        EXPECT_EQ(p.get<QSlider>(slider)->minimum(), 0);
        EXPECT_EQ(p.get<QSlider>(slider)->maximum(), 100);
        EXPECT_EQ(p.get<QSlider>(slider)->tickPosition(), QSlider::NoTicks);
    }
    QStringList flips;
    for (int i = 0; i < p.get<QComboBox>("imageFlipList")->count(); ++i) flips << p.get<QComboBox>("imageFlipList")->itemText(i);
    EXPECT_EQ(flips, (QStringList{"Normal", "Horizonal Only", "Vertical Only", "Horizonal & Vertical"}));
    EXPECT_EQ(p.kv.device->acceptedFrames().size(), 1u) << "only the read before the page opened";
}

// A settings file may hold any byte: no selection where no row fits, the bar at its end, the
// field showing the value as it stands; nothing sent.
TEST(CKV6581Overlay, ValuesOutsideTheControlsRanges) {
    SimulatedKV6581 kv;
    kv.state.kv6581Status = {0, 11, 17, 0, 0, 0, 0, 3, 200, 255, 4, 2};
    CKV6581_Overlay page(nullptr, kv.state);
    page.show();
    for (const char* list : {"overlaysList", "imageFlipList", "freezeList"})
        EXPECT_EQ(page.control<QComboBox>(list)->currentIndex(), -1) << list;
    EXPECT_EQ(page.control<QSlider>("verticalMarginSlider")->value(), 100);
    EXPECT_EQ(page.control<QLineEdit>("verticalMarginEdit")->text(), "200%");
    EXPECT_EQ(page.control<QLineEdit>("horizontalMarginEdit")->text(), "255%");
    EXPECT_TRUE(kv.device->acceptedFrames().empty());
    EXPECT_EQ(kv.state.kv6581Status.verticalMargin, 200);
}

// Every list, the hidden freeze list too: Auto Apply sends one frame and the device holds the
// value; Manual Apply only writes the record.
TEST(CKV6581Overlay, EachListInBothModes) {
    const struct {
        const char* list;
        int row;
        uint8_t command;
        uint8_t KV6581Status::* field;
        uint8_t sim::KV6581Settings::* deviceField;
    } cases[] = {
        {"overlaysList", 2, 0x84, &KV6581Status::overlays, &sim::KV6581Settings::overlays},
        {"imageFlipList", 3, 0x88, &KV6581Status::imageFlip, &sim::KV6581Settings::imageFlip},
        {"freezeList", 1, 0x89, &KV6581Status::freeze, &sim::KV6581Settings::freeze},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        {
            OpenOverlay p;
            p.get<QComboBox>(c.list)->setCurrentIndex(c.row);
            EXPECT_EQ(p.kv.settingCommands(), (Commands{{c.command, static_cast<uint8_t>(c.row)}}));
            EXPECT_EQ(p.kv.device->settings().*c.deviceField, c.row);
            EXPECT_EQ(p.kv.state.kv6581Status.*c.field, c.row);
        }
        {
            OpenOverlay p({}, 1);
            p.get<QComboBox>(c.list)->setCurrentIndex(c.row);
            EXPECT_TRUE(p.kv.settingCommands().empty());
            EXPECT_EQ(p.kv.device->settings().*c.deviceField, 0);
            EXPECT_EQ(p.kv.state.kv6581Status.*c.field, c.row);
        }
    }
}

// The lists store first and send afterwards, so the device's answer has the last word; the
// margins send first and store afterwards. A device that ignores the computer (DIP switches
// elsewhere) answers with its old state and shows the difference.
TEST(CKV6581Overlay, ListsStoreThenSendMarginsSendThenStore) {
    sim::DeviceSetup setup;
    setup.pcControl = false;
    OpenOverlay p({0, 0, 0, 1, 0, 0, 0, 0}, 0, setup);
    p.get<QComboBox>("overlaysList")->setCurrentIndex(0);
    EXPECT_EQ(p.kv.state.kv6581Status.overlays, 1) << "the device's answer came after the store";
    Drag(*p.get<QSlider>("verticalMarginSlider"), 42);
    EXPECT_EQ(p.kv.state.kv6581Status.verticalMargin, 42) << "the store came after the device's answer";
    EXPECT_EQ(p.kv.settingCommands(), (Commands{{0x84, 0}, {0x85, 42}}));
}

// Letting go of a dragged bar sends its position, stores it and shows it in the field, in
// both margins, wherever the mouse is let go.
TEST(CKV6581Overlay, ADraggedMarginGoesOutWhenTheBarIsLetGo) {
    for (const MarginCase& m : kMargins) {
        SCOPED_TRACE(m.slider);
        OpenOverlay p;
        auto* slider = p.get<QSlider>(m.slider);
        Drag(*slider, 42, 60);
        EXPECT_EQ(p.kv.settingCommands(), (Commands{{m.command, 42}}));
        EXPECT_EQ(p.kv.device->settings().*m.deviceField, 42);
        EXPECT_EQ(p.kv.state.kv6581Status.*m.field, 42);
        EXPECT_EQ(p.get<QLineEdit>(m.edit)->text(), "42%");

        Drag(*slider, 7);
        EXPECT_EQ(p.get<QLineEdit>(m.edit)->text(), "07%");
        EXPECT_EQ(p.kv.device->settings().*m.deviceField, 7);
    }
}

// A click that leaves the bar where it was sends the same position again.
TEST(CKV6581Overlay, AClickWithoutAMoveSendsThePositionAgain) {
    OpenOverlay p({0, 0, 0, 0, 5});
    auto* slider = p.get<QSlider>("verticalMarginSlider");
    QTest::mouseClick(slider, Qt::LeftButton, {}, Geometry(*slider).handle.center());
    EXPECT_EQ(slider->value(), 5);
    EXPECT_EQ(p.kv.settingCommands(), (Commands{{0x85, 5}}));
    EXPECT_EQ(p.get<QLineEdit>("verticalMarginEdit")->text(), "05%");
    // Another button sends nothing.
    QTest::mouseClick(slider, Qt::RightButton, {}, Geometry(*slider).handle.center());
    EXPECT_EQ(p.kv.settingCommands().size(), 1u);
}

// Keys move the bar, but neither the record, the field nor the device learns of it.
TEST(CKV6581Overlay, KeyboardMovesAreNeitherStoredNorSent) {
    OpenOverlay p({0, 0, 0, 0, 5});
    auto* slider = p.get<QSlider>("verticalMarginSlider");
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_GT(slider->value(), 5);
    EXPECT_EQ(p.kv.state.kv6581Status.verticalMargin, 5);
    EXPECT_EQ(p.get<QLineEdit>("verticalMarginEdit")->text(), "5%");
    EXPECT_TRUE(p.kv.settingCommands().empty());
}

// Manual Apply: the bar's release writes the record and the field, and sends nothing.
TEST(CKV6581Overlay, MarginsInManualApplyOnlyReachTheRecord) {
    for (const MarginCase& m : kMargins) {
        SCOPED_TRACE(m.slider);
        OpenOverlay p({}, 1);
        Drag(*p.get<QSlider>(m.slider), 42);
        EXPECT_TRUE(p.kv.settingCommands().empty());
        EXPECT_EQ(p.kv.device->settings().*m.deviceField, 0);
        EXPECT_EQ(p.kv.state.kv6581Status.*m.field, 42);
        EXPECT_EQ(p.get<QLineEdit>(m.edit)->text(), "42%");
    }
}

}  // namespace

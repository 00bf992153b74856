// The KV4470 setting pages on a simulated KV4470: each change goes into the record, and to the
// device at once only in Auto Apply; opening a page sends nothing.

#include "panels/kv4470/CKV4470_Audio.h"
#include "panels/kv4470/CKV4470_Output.h"
#include "panels/kv4470/CKV4470_Overlay.h"
#include "converters/kv4470/KV4470Commands.h"
#include "platform/MessageBox.h"
#include "tests/converters/kv4470/SimulatedKV4470.h"
#include "tests/support/AccessibleNames.h"
#include "widgets/CMyGroupBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace std::chrono;

// Names the page a test wants as plain data, so that a table row can carry it; OpenPage turns the
// value into a new page object for each test.
enum class Page { Output, Audio, Overlay };

// The page reads its starting values from `state` and writes changes back to it, so tests fill in
// the record before this call and declare the simulated device first, which makes it outlive the
// page. With no parent, the page belongs to the returned pointer alone.
std::unique_ptr<CPanelPage> OpenPage(Page page, ControlPanelState& state) {
    std::unique_ptr<CPanelPage> p;
    switch (page) {
    case Page::Output: p = std::make_unique<CKV4470_Output>(nullptr, state); break;
    case Page::Audio: p = std::make_unique<CKV4470_Audio>(nullptr, state); break;
    case Page::Overlay: p = std::make_unique<CKV4470_Overlay>(nullptr, state); break;
    }
    p->resize(500, 360);
    // Shown, because later checks ask isVisible() of the page and its children, which is false for
    // a child of a page that was not shown.
    p->show();
    return p;
}

// Searches all descendants by object name and type. With the default QWidget it finds a control of
// whatever kind. A missing child is recorded as a failure under its name and null is returned; the
// test itself runs on unless the caller asserts.
template <typename T = QWidget>
T* Child(CPanelPage& page, const char* name) {
    T* child = page.findChild<T*>(name);
    EXPECT_TRUE(child) << name;
    return child;
}

// Mouse events go through the application, so that event filters see them as they see the user's.
void Send(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
    // `held` is the state after the event, as Qt defines it: a press includes its own button, a
    // release no longer does, and a move has no button of its own but lists the one held down.
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// QSlider's own initStyleOption() is protected, so the fields the style needs are copied by hand.
// The handle's place follows from range and sliderPosition; one left out would give a rectangle
// that is not where the handle is drawn.
QStyleOptionSlider SliderOption(const QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.tickPosition = slider->tickPosition();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return option;
}

// Asks the slider's own style, so the points pressed fit whatever style the tests run under. The
// rectangle is in the slider's coordinates, as Send expects.
QRect SliderPart(const QSlider* slider, QStyle::SubControl part) {
    const QStyleOptionSlider option = SliderOption(slider);
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
}

// Presses the left button on the handle and moves it until the slider shows `value`;
// `onTheWay` sees the slider before the button is let go.
void DragTo(QSlider* slider, int value, const std::function<void()>& onTheWay = {}) {
    // Starting at the handle's centre makes the press grab the handle; a press beside it would
    // count as a click on the groove and move the value at once.
    QPoint at = SliderPart(slider, QStyle::SC_SliderHandle).center();
    Send(slider, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // One pixel at a time towards the value, by the value now shown. This needs a horizontal
    // slider with at least as many pixels as values, such as 188 pixels for 0 to 100; otherwise
    // the target could be jumped over back and forth. The limit of 2000 steps ends such a loop,
    // and the caller's check of the value then fails.
    for (int step = 0; step < 2000 && slider->value() != value; ++step) {
        at.rx() += slider->value() < value ? 1 : -1;
        Send(slider, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    // Runs while the button is still down, the only moment at which a test can tell what moving
    // does from what releasing does.
    if (onTheWay) onTheWay();
    Send(slider, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// A left click on the groove far from the handle.
void ClickGroove(QSlider* slider) {
    const QRect groove = SliderPart(slider, QStyle::SC_SliderGroove);
    // Two pixels inside the right end, level with the groove's middle. The handle must not be
    // there already, so callers use this with the slider at a low value.
    const QPoint at(groove.right() - 2, groove.center().y());
    Send(slider, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(slider, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void Wheel(QSlider* slider, int notches) {
    const QPoint at = slider->rect().center();
    // Qt counts a wheel's angle in eighths of a degree, 120 for a usual notch, so two notches are
    // 240. Positive notches turn away from the user and raise the value.
    QWheelEvent event(QPointF(at), QPointF(slider->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &event);
}

// One user change on one page, and what it does.
struct SettingCase {
    const char* what;
    Page page;
    std::function<void(CPanelPage&)> change;
    // A pointer to member lets one test body read a different field of the record for each row.
    // The overlay items are an array inside the record, which such a pointer cannot index, hence
    // the null and `item`.
    uint8_t KV4470Status::*field;  // null: an overlay item (index `item`)
    int item;
    // What the record holds afterwards, which is the row chosen. `sent` is the byte on the wire,
    // and the two can differ: the output format stores row 2 and sends 0x81.
    uint8_t stored;
    uint8_t command;
    uint8_t sent;
    std::function<uint8_t(const sim::KV4470Device&)> held;  // what the device holds afterwards
};

// GoogleTest finds this by its name and the argument's type, and prints the case's name in failure
// messages in place of the struct's raw bytes.
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.what; }

std::vector<SettingCase> SettingCases() {
    using S = sim::KV4470Settings;
    // setCurrentIndex signals only when the index really changes, so the row given must differ
    // from the one the page opens with, or the change would do nothing.
    const auto list = [](const char* name, int row) {
        return [=](CPanelPage& page) { Child<QComboBox>(page, name)->setCurrentIndex(row); };
    };
    // The overlay items count from 0 while their check boxes count from 1: itemCheck3 is item 2.
    // Each item has its own command, 0x5C for the first and so 0x5C + 2 = 0x5E for this one.
    return {
        {"output_format", Page::Output, list("outputList", 2), &KV4470Status::outputFormat, 0, 2, 0x51, 0x81,
         [](const auto& d) { return d.settings().outputCode; }},
        {"colour_space", Page::Output, list("colorSpaceList", 3), &KV4470Status::colorSpace, 0, 3, 0x54, 3,
         [](const auto& d) { return d.settings().colorSpace; }},
        {"av_output", Page::Output, list("avOutputList", 1), &KV4470Status::avOutputType, 0, 1, 0x55, 1,
         [](const auto& d) { return d.settings().avOutputType; }},
        {"de_embedding", Page::Audio, list("deEmbedList", 4), &KV4470Status::deEmbedSource, 0, 4, 0x52, 4,
         [](const auto& d) { return d.settings().deEmbedSource; }},
        {"embedding_radio", Page::Audio,
         [](CPanelPage& page) { QTest::mouseClick(static_cast<CKV4470_Audio&>(page).embedButton(3), Qt::LeftButton); },
         &KV4470Status::embedSource, 0, 3, 0x53, 3, [](const auto& d) { return d.settings().embedSource; }},
        {"overlays", Page::Overlay, list("overlaysList", 2), &KV4470Status::overlays, 0, 2, 0x56, 2,
         [](const auto& d) { return d.settings().overlays; }},
        {"vertical_margin", Page::Overlay, [](CPanelPage& page) { DragTo(Child<QSlider>(page, "verticalSlider"), 7); },
         &KV4470Status::verticalMargin, 0, 7, 0x58, 7, [](const auto& d) { return d.settings().verticalMargin; }},
        {"horizontal_margin", Page::Overlay,
         [](CPanelPage& page) { DragTo(Child<QSlider>(page, "horizontalSlider"), 42); }, &KV4470Status::horizontalMargin,
         0, 42, 0x59, 42, [](const auto& d) { return d.settings().horizontalMargin; }},
        {"overlay_item", Page::Overlay, [](CPanelPage& page) { Child<QCheckBox>(page, "itemCheck3")->click(); }, nullptr,
         2, 1, 0x5E, 1, [](const auto& d) { return d.overlayItems()[2]; }},
    };
    (void)sizeof(S);
}

// Each row of SettingCases runs through both tests below, so a new setting needs only a new row to
// be checked in Auto and in Manual Apply.
class KV4470Setting : public testing::TestWithParam<SettingCase> {};

// Auto Apply: the record changes and exactly one frame carries the change to the device.
TEST_P(KV4470Setting, AutoApplySendsOneFrame) {
    const SettingCase& c = GetParam();
    SimulatedKV4470 kv;
    // The output format's row depends on this: row 2 is code 0x81 in the list for firmware 44 but
    // code 2 in the list for 43. It is set before the page opens, when the list is filled.
    kv.state.kv4470Status.firmwareLo = 44;
    auto page = OpenPage(c.page, kv.state);
    // With the count at zero here, the single frame found below can only come from the change.
    ASSERT_TRUE(kv.device->acceptedFrames().empty()) << "opening a page sends nothing";
    c.change(*page);
    const auto frames = kv.device->acceptedFrames();
    ASSERT_EQ(frames.size(), 1u);
    // Byte 17 of a frame is the command and byte 18 its value.
    EXPECT_EQ(frames[0][17], c.command);
    EXPECT_EQ(frames[0][18], c.sent);
    // The device is compared with the byte sent and not with the row stored, since it keeps codes:
    // 0x81 for the output format whose row is 2. No event loop runs in between, so the exchange
    // must be over when the change returns.
    EXPECT_EQ(c.held(*kv.device), c.sent);
    const KV4470Status& s = kv.state.kv4470Status;
    EXPECT_EQ(c.field ? s.*c.field : s.overlayItems[static_cast<size_t>(c.item)], c.stored);
}

// Manual Apply: the record changes, nothing goes out.
TEST_P(KV4470Setting, ManualApplyOnlyStores) {
    const SettingCase& c = GetParam();
    SimulatedKV4470 kv;
    kv.state.kv4470Status.firmwareLo = 44;
    kv.state.kv4470Status.applyMode = 1;
    auto page = OpenPage(c.page, kv.state);
    c.change(*page);
    EXPECT_TRUE(kv.device->acceptedFrames().empty());
    const KV4470Status& s = kv.state.kv4470Status;
    EXPECT_EQ(c.field ? s.*c.field : s.overlayItems[static_cast<size_t>(c.item)], c.stored);
    // Changing a setting must not switch the mode as a side effect.
    EXPECT_EQ(s.applyMode, 1);
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores and no name twice; a new row's `what` has to keep to that.
INSTANTIATE_TEST_SUITE_P(Pages, KV4470Setting, testing::ValuesIn(SettingCases()),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(CKV4470_Output, ListInForceByFirmware) {
    // Up to 43 the cases show 16 entries whose code equals the row; with 44 there are 23, and the
    // codes no longer follow the rows. The same text can move: "576i50_Cut" is row 15 with code 15
    // in one and row 22 with code 0x0F in the other.
    const struct {
        uint8_t firmwareLo;
        int entries;
        int row;
        const char* text;
        uint8_t code;
    } cases[] = {
        {43, 16, 2, "1080p50", 2},   {43, 16, 15, "576i50_Cut", 15}, {44, 23, 2, "1080p59.94", 0x81},
        {44, 23, 22, "576i50_Cut", 0x0F}, {44, 23, 8, "1080p23.98", 0x85},
    };
    for (const auto& c : cases) {
        SimulatedKV4470 kv;
        // Device and record must agree on the firmware: the page picks its list by the record, and
        // the device's reply is turned back into a row of that same list.
        kv.device->setFirmware(12, c.firmwareLo);
        kv.state.kv4470Status.firmwareLo = c.firmwareLo;
        auto page = OpenPage(Page::Output, kv.state);
        auto* list = Child<QComboBox>(*page, "outputList");
        EXPECT_EQ(list->count(), c.entries) << int(c.firmwareLo);
        EXPECT_EQ(list->itemText(0), "Follow Input");
        EXPECT_EQ(list->itemText(c.row), c.text) << int(c.firmwareLo);
        list->setCurrentIndex(c.row);
        const auto frames = kv.framesWith(kKV4470SetOutputFormat);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0][18], c.code) << int(c.firmwareLo) << " row " << c.row;
        // The reply carries a code, which has to be turned back into its row. For firmware 44 and
        // row 2 the record must end at 2, not at the 0x81 that was sent.
        EXPECT_EQ(kv.state.kv4470Status.outputFormat, c.row) << "the device's answer holds the same row";
    }
}

TEST(CKV4470_Output, EntriesAndTheHiddenBackgroundList) {
    SimulatedKV4470 kv;
    auto page = OpenPage(Page::Output, kv.state);
    const auto entries = [&](const char* name) {
        QStringList texts;
        auto* list = Child<QComboBox>(*page, name);
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    };
    EXPECT_EQ(entries("colorSpaceList"), (QStringList{"RGB 4:4:4", "YUV 4:2:2", "YUV 4:4:4", "DVI RGB 4:4:4"}));
    EXPECT_EQ(entries("avOutputList"), (QStringList{"NTSC", "PAL"}));
    EXPECT_EQ(entries("backgroundList"),
              (QStringList{"Black", "Bule", "Green", "Cyan", "Red", "Magenta", "Yellow", "White"}));
    auto* background = Child<QComboBox>(*page, "backgroundList");
    EXPECT_TRUE(background->isHidden());
    EXPECT_TRUE(Child<QLabel>(*page, "backgroundLabel")->isHidden());
    EXPECT_EQ(Child<QLabel>(*page, "backgroundLabel")->text(), "No Singal Background Color");
    EXPECT_EQ(background->currentIndex(), 0);
    // The list stands at 0, so choosing 5 is a real change and does signal; that no frame follows
    // shows that the list is not tied to a setting.
    background->setCurrentIndex(5);
    EXPECT_TRUE(kv.device->acceptedFrames().empty());
}

TEST(CKV4470_Audio, RadioButtonsActOnAClickNotOnAProgrammaticCheck) {
    SimulatedKV4470 kv;
    kv.state.kv4470Status.embedSource = 1;
    auto page = OpenPage(Page::Audio, kv.state);
    auto& audio = static_cast<CKV4470_Audio&>(*page);
    EXPECT_TRUE(audio.embedButton(1)->isChecked());
    // The four visible buttons share one group with the hidden ones. As the group is exclusive, at
    // most one of the eight is checked.
    ASSERT_EQ(audio.radioGroup()->buttons().size(), 8);
    EXPECT_TRUE(audio.radioGroup()->exclusive());

    // setChecked() emits toggled but not clicked. The check moves from button 1 to button 2, yet
    // the record stays at 1, because the page acts on clicks only.
    audio.embedButton(2)->setChecked(true);
    EXPECT_FALSE(audio.embedButton(1)->isChecked());
    EXPECT_EQ(kv.state.kv4470Status.embedSource, 1);
    EXPECT_TRUE(kv.device->acceptedFrames().empty());

    // A hidden button of the same group takes the check from the visible ones, and does nothing.
    Child<QRadioButton>(*page, "hiddenRadio1")->click();
    // The click goes to a button that stands for no source, so all four visible ones end up clear
    // while the record still holds 1.
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(audio.embedButton(k)->isChecked()) << k;
    EXPECT_TRUE(kv.device->acceptedFrames().empty());

    // A real click on the first button stores and sends 0, so 0 is a proper choice here and must
    // not be taken for "none".
    QTest::mouseClick(audio.embedButton(0), Qt::LeftButton);
    EXPECT_EQ(kv.state.kv4470Status.embedSource, 0);
    ASSERT_EQ(kv.framesWith(kKV4470SetEmbedSource).size(), 1u);
    EXPECT_EQ(kv.framesWith(kKV4470SetEmbedSource)[0][18], 0);
}

// Each visible radio button's label and the name a screen reader says for it are the
// embedding's texts; each label ends left of its button.
TEST(CKV4470_Audio, RadioButtonsLabelledAndNamedByTheEmbeddingTexts) {
    SimulatedKV4470 kv;
    auto page = OpenPage(Page::Audio, kv.state);
    auto& audio = static_cast<CKV4470_Audio&>(*page);
    const char* const texts[] = {"SDI Channel 1-8", "SDI Channel 9-16", "AES/EBU Audio", "Analog Audio"};
    for (int k = 0; k < 4; ++k) {
        // The label names count from 1 and embedButton() from 0, so embedLabel1 belongs to button
        // 0.
        auto* label = Child<QLabel>(*page, ("embedLabel" + std::to_string(k + 1)).c_str());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), texts[k]) << k;
        EXPECT_EQ(audio.embedButton(k)->accessibleName(), texts[k]) << k;
        EXPECT_EQ(label->buddy(), audio.embedButton(k)) << k;
        // QRect::right() is the last column inside the rectangle, so a strict "less than" means
        // that label and button share no column.
        EXPECT_LT(label->geometry().right(), audio.embedButton(k)->geometry().left()) << k;
    }
}

// The ampersand of "AES/EBU & Analog Audio from" is drawn as it stands (not as a shortcut's
// underline), and the label names the list as a screen reader hears it: as its label.
TEST(CKV4470_Audio, AmpersandOfALabelIsDrawnAsItStands) {
    SimulatedKV4470 kv;
    auto page = OpenPage(Page::Audio, kv.state);
    auto* label = Child<QLabel>(*page, "deEmbedLabel");
    ASSERT_TRUE(label);
    auto* list = Child<QComboBox>(*page, "deEmbedList");
    EXPECT_EQ(label->buddy(), list);
    EXPECT_EQ(ListLabel(list), "AES/EBU & Analog Audio from");
    // A label without a buddy draws an ampersand as it stands, while one with a buddy takes it as
    // the mark of a shortcut. That makes this plain label the model for the page's label, which
    // has one. Font, palette, alignment and size are copied so that only the handling of the text
    // could make the images differ.
    QLabel plain(QStringLiteral("AES/EBU & Analog Audio from"));
    plain.setFont(label->font());
    plain.setPalette(label->palette());
    plain.setAlignment(label->alignment());
    plain.resize(label->size());
    const auto drawn = [](QLabel& l) {
        QImage image(l.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels; without the fill, the two images could differ where
        // the label paints nothing.
        image.fill(Qt::black);
        l.render(&image);
        return image;
    };
    EXPECT_EQ(drawn(*label), drawn(plain));
    EXPECT_EQ(Child<QComboBox>(*page, "deEmbedList")->accessibleName(), "AES/EBU & Analog Audio from");
}

// The hidden "HDMI Audio Source From" list sends whatever the apply mode, then stores.
TEST(CKV4470_Audio, HiddenHdmiSourceListSendsInBothModes) {
    for (uint8_t mode : {0, 1}) {
        SimulatedKV4470 kv;
        kv.state.kv4470Status.applyMode = mode;
        auto page = OpenPage(Page::Audio, kv.state);
        auto* list = Child<QComboBox>(*page, "hdmiSourceList");
        EXPECT_TRUE(list->isHidden());
        EXPECT_EQ(list->itemText(0), "Follow SDI");
        list->setCurrentIndex(2);
        // The list uses the same command and field as the visible radio buttons. In mode 1 those
        // would only store, as ManualApplyOnlyStores shows, so the one frame expected here in both
        // modes is this list's own behaviour.
        const auto frames = kv.framesWith(kKV4470SetEmbedSource);
        ASSERT_EQ(frames.size(), 1u) << int(mode);
        EXPECT_EQ(frames[0][18], 2);
        EXPECT_EQ(kv.device->settings().embedSource, 2);
        EXPECT_EQ(kv.state.kv4470Status.embedSource, 2);
        EXPECT_EQ(kv.state.kv4470Status.applyMode, mode);
    }
}

TEST(CKV4470_Audio, HiddenControlsAndGroupFrames) {
    SimulatedKV4470 kv;
    auto page = OpenPage(Page::Audio, kv.state);
    for (const char* name : {"deEmbedGroup", "embedGroup"}) {
        auto* group = Child<CMyGroupBox>(*page, name);
        ASSERT_TRUE(group);
        EXPECT_TRUE(group->isHidden());
    }
    EXPECT_EQ(Child<CMyGroupBox>(*page, "deEmbedGroup")->text(), "Audio De-Embedding");
    EXPECT_EQ(Child<CMyGroupBox>(*page, "embedGroup")->text(), "HDMI Audio Embedding");
    for (const char* name : {"analogOutList", "embedAesList", "embedAnalogList"}) {
        auto* list = Child<QComboBox>(*page, name);
        EXPECT_TRUE(list->isHidden()) << name;
        EXPECT_EQ(list->currentIndex(), 0) << name;
        // Each list opens at 0, so row 1 is a change that signals. hdmiSourceList is left out of
        // the loop because it does send.
        list->setCurrentIndex(1);
    }
    EXPECT_EQ(Child<QComboBox>(*page, "embedAesList")->itemText(3), "HDMI Channel 7-8");
    EXPECT_EQ(Child<QComboBox>(*page, "analogOutList")->count(), 8);
    EXPECT_TRUE(kv.device->acceptedFrames().empty()) << "the other hidden lists do nothing";
}

TEST(CKV4470_Overlay, MarginFieldsWhileOpeningMovingAndReleasing) {
    SimulatedKV4470 kv;
    kv.state.kv4470Status.verticalMargin = 5;
    kv.state.kv4470Status.horizontalMargin = 100;
    auto page = OpenPage(Page::Overlay, kv.state);
    auto* vertical = Child<QSlider>(*page, "verticalSlider");
    auto* field = Child<QLineEdit>(*page, "verticalEdit");
    // On opening, the field shows the record's number as it is, "5%". Once the slider moves, it is
    // padded to two digits, "07%", and 100 keeps its three.
    EXPECT_EQ(field->text(), "5%");
    EXPECT_EQ(Child<QLineEdit>(*page, "horizontalEdit")->text(), "100%");
    EXPECT_EQ(vertical->minimum(), 0);
    EXPECT_EQ(vertical->maximum(), 100);
    EXPECT_EQ(vertical->tickPosition(), QSlider::NoTicks);

    QString whileDragging;
    // The callback runs between the last move and the release. The field already follows the
    // slider to 7 there, while the record must still hold 5.
    DragTo(vertical, 7, [&] {
        whileDragging = field->text();
        EXPECT_EQ(kv.state.kv4470Status.verticalMargin, 5) << "nothing stored before the release";
        EXPECT_TRUE(kv.device->acceptedFrames().empty());
    });
    EXPECT_EQ(whileDragging, "07%");
    EXPECT_EQ(kv.state.kv4470Status.verticalMargin, 7);
    ASSERT_EQ(kv.framesWith(kKV4470SetVerticalMargin).size(), 1u);
    EXPECT_EQ(kv.device->settings().verticalMargin, 7);

    DragTo(vertical, 100);
    EXPECT_EQ(field->text(), "100%");
}

// Keyboard and wheel move a margin slider and its field but store and send nothing; a left
// click on the groove counts; another button's release does not.
TEST(CKV4470_Overlay, OnlyALeftReleaseStoresAMargin) {
    SimulatedKV4470 kv;
    kv.state.kv4470Status.horizontalMargin = 20;
    auto page = OpenPage(Page::Overlay, kv.state);
    auto* horizontal = Child<QSlider>(*page, "horizontalSlider");
    auto* field = Child<QLineEdit>(*page, "horizontalEdit");

    horizontal->setFocus();
    QTest::keyClick(horizontal, Qt::Key_Right);
    // One arrow key is one single step: from the record's 20 to 21.
    EXPECT_EQ(horizontal->value(), 21);
    EXPECT_EQ(field->text(), "21%");
    QTest::keyClick(horizontal, Qt::Key_Home);
    EXPECT_EQ(field->text(), "00%");
    Wheel(horizontal, 2);
    // How far a notch goes depends on the desktop's scroll settings, so only a move away from 0 is
    // asked for.
    EXPECT_NE(horizontal->value(), 0);
    Send(horizontal, QEvent::MouseButtonPress, horizontal->rect().center(), Qt::RightButton, Qt::RightButton);
    Send(horizontal, QEvent::MouseButtonRelease, horizontal->rect().center(), Qt::RightButton, Qt::NoButton);
    // The slider has moved by now, so a handler that stored on the release of just any button
    // would have replaced the 20.
    EXPECT_EQ(kv.state.kv4470Status.horizontalMargin, 20);
    EXPECT_TRUE(kv.device->acceptedFrames().empty());

    // How far a click on the groove moves the handle is up to the style, so record and frame are
    // compared with the slider's new value and not with a fixed number.
    const int before = horizontal->value();
    ClickGroove(horizontal);
    ASSERT_NE(horizontal->value(), before);
    EXPECT_EQ(kv.state.kv4470Status.horizontalMargin, horizontal->value());
    const auto frames = kv.framesWith(kKV4470SetHorizontalMargin);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][18], horizontal->value());
}

TEST(CKV4470_Overlay, HiddenControls) {
    SimulatedKV4470 kv;
    kv.state.kv4470Status.overlayItems = {1, 0, 1, 0, 0, 2};
    auto page = OpenPage(Page::Overlay, kv.state);
    const bool checked[] = {true, false, true, false, false, false};  // only a flag of 1 checks its box
    const char* const texts[] = {"SDI Input Format Enable", "HDMI Output Format Enable", "CVBS Output Type Enable",
                                 "HDMI Color Space Enable", "Audio Embedding Enable", "Audio De-Embedding Enable"};
    for (int i = 0; i < 6; ++i) {
        // The temporary byte array lives until the end of the whole statement, so the pointer
        // stays valid for the search.
        auto* box = Child<QCheckBox>(*page, QStringLiteral("itemCheck%1").arg(i + 1).toLatin1().constData());
        EXPECT_TRUE(box->isHidden());
        EXPECT_EQ(box->text(), texts[i]);
        EXPECT_EQ(box->isChecked(), checked[i]) << i;
    }
    for (const char* name : {"textTransparencyEdit", "backgroundTransparencyEdit"})
        EXPECT_EQ(Child<QLineEdit>(*page, name)->text(), "50%") << name;
    auto* transparency = Child<QSlider>(*page, "textTransparencySlider");
    EXPECT_EQ(transparency->value(), 50);
    EXPECT_EQ(transparency->maximum(), 100);
    EXPECT_EQ(Child<QComboBox>(*page, "textColourList")->currentText(), "Black");
    EXPECT_EQ(Child<QComboBox>(*page, "backgroundColourList")->itemText(1), "Bule");

    // Driven from code, the first box switches its item off.
    Child<QCheckBox>(*page, "itemCheck1")->click();
    EXPECT_EQ(kv.state.kv4470Status.overlayItems[0], 0);
    // The box was checked, since the item's flag is 1, so the click clears it and sends 0 under
    // the first item's command.
    ASSERT_EQ(kv.framesWith(0x5C).size(), 1u);
    EXPECT_EQ(kv.framesWith(0x5C)[0][18], 0);
    Child<QComboBox>(*page, "textColourList")->setCurrentIndex(3);
    // Still the one frame from the check box: choosing a text colour sends nothing.
    EXPECT_EQ(kv.device->acceptedFrames().size(), 1u);
}

// A record holding values outside every list: nothing chosen, nothing sent, nothing read
// beyond a table.
TEST(KV4470Pages, ValuesOutsideTheListsChooseNothing) {
    // The output rows include the first one past each list: 16 where the list has rows 0 to 15,
    // and 23 where it has rows 0 to 22. 255 is the largest value a byte can hold.
    const struct {
        const char* what;
        KV4470Status status;
    } cases[] = {
        {"old firmware", {0, 12, 43, 31, 16, 8, 4, 4, 2, 3, 101, 255, {2, 2, 2, 2, 2, 2}}},
        {"new firmware, row 23", {0, 12, 44, 31, 23, 255, 5, 255, 255, 255, 150, 200, {255, 0, 0, 0, 0, 0}}},
        {"new firmware, row 255", {0, 12, 44, 31, 255, 200, 255, 200, 200, 200, 255, 255, {}}},
    };
    for (const auto& c : cases) {
        SimulatedKV4470 kv;
        kv.state.kv4470Status = c.status;
        for (Page which : {Page::Output, Page::Audio, Page::Overlay}) {
            auto page = OpenPage(which, kv.state);
            for (QComboBox* list : page->findChildren<QComboBox*>()) {
                // The hidden lists other than hdmiSourceList do not follow the record and stay at
                // their first entry. The others must show -1, no choice, for a value without a
                // row.
                const bool firstEntryList = list->isHidden() && list->objectName() != "hdmiSourceList";
                EXPECT_EQ(list->currentIndex(), firstEntryList ? 0 : -1) << c.what << " " << list->objectName().toStdString();
            }
            if (which == Page::Audio) {
                for (int k = 0; k < 4; ++k) EXPECT_FALSE(static_cast<CKV4470_Audio&>(*page).embedButton(k)->isChecked());
            }
            if (which == Page::Overlay) {
                EXPECT_EQ(Child<QSlider>(*page, "verticalSlider")->value(), 100);
                // A slider cannot go past its maximum, but the field shows what the record holds:
                // for a margin of 150 the slider stands at 100 and the field reads "150%".
                EXPECT_EQ(Child<QLineEdit>(*page, "verticalEdit")->text(), QString::number(c.status.verticalMargin) + "%");
                for (QCheckBox* box : page->findChildren<QCheckBox*>()) EXPECT_FALSE(box->isChecked());
            }
        }
        EXPECT_TRUE(kv.device->acceptedFrames().empty()) << c.what;
        // Compares the whole record byte by byte after all three pages were opened, so that a page
        // writing back a corrected value, such as 100 for 150, would be noticed.
        EXPECT_EQ(std::memcmp(&kv.state.kv4470Status, &c.status, sizeof c.status), 0) << c.what;
    }
}

// Each page from its template at 96 and at 144 dpi, in its colours.
TEST(KV4470Pages, LayoutAndColours) {
    // The pixels are rounded once, from dialog units. The slider's width fits 125 units: 187.5
    // gives 188 at 96 dpi and 281.25 gives 281 at 144. Scaling the already rounded 188 by 1.5
    // would give 282.
    const struct {
        Page page;
        const char* control;
        QRect at96;
        QRect at144;
    } cases[] = {
        // Dialog units: x 1.5 px and y 1.625 px at 96 dpi, half as much again at 144.
        {Page::Output, "outputLabel", {141, 26, 72, 13}, {212, 39, 108, 20}},
        {Page::Audio, "embedRadio4", {338, 211, 12, 13}, {506, 317, 18, 20}},
        {Page::Overlay, "verticalSlider", {257, 76, 188, 24}, {385, 115, 281, 37}},
        {Page::Overlay, "horizontalEdit", {198, 111, 39, 23}, {297, 166, 59, 34}},
    };
    for (const auto& c : cases) {
        for (int dpi : {96, 144}) {
            SimulatedKV4470 kv;
            // The page takes its scale from the state and not from the screen, so both resolutions
            // can be tested in one run; it has to be set before the page opens.
            kv.state.dpiX = kv.state.dpiY = dpi;
            auto page = OpenPage(c.page, kv.state);
            QWidget* control = Child(*page, c.control);
            const QRect expected = dpi == 96 ? c.at96 : c.at144;
            const QRect at = control->geometry();
            if (qobject_cast<QLabel*>(control)) {
                // A label wider than its place in this font grows to the left, a taller one down.
                EXPECT_EQ(at.right(), expected.right()) << c.control << " " << dpi;
                EXPECT_EQ(at.top(), expected.top()) << c.control << " " << dpi;
            } else if (qobject_cast<QRadioButton*>(control)) {
                // A button smaller than its indicator grows to the right and around its middle.
                EXPECT_EQ(at.left(), expected.left()) << c.control << " " << dpi;
                // Growing around the middle by an odd number of pixels cannot be split evenly,
                // which shifts the centre by up to one.
                EXPECT_LE(std::abs(at.center().y() - expected.center().y()), 1) << c.control << " " << dpi;
                EXPECT_GE(at.width(), expected.width()) << c.control << " " << dpi;
                EXPECT_GE(at.height(), expected.height()) << c.control << " " << dpi;
            } else {
                EXPECT_EQ(control->geometry(), expected) << c.control << " " << dpi;
            }
        }
    }
    SimulatedKV4470 kv;
    for (Page which : {Page::Output, Page::Audio, Page::Overlay}) {
        auto page = OpenPage(which, kv.state);
        for (QComboBox* list : page->findChildren<QComboBox*>()) {
            EXPECT_EQ(list->palette().color(QPalette::ButtonText), QColor(16, 16, 16));
            EXPECT_EQ(list->palette().color(QPalette::Button), QColor(255, 255, 255));
            // Closed, a list is one line high, not its dropped-down height.
            EXPECT_LT(list->height(), 40);
        }
        for (QLabel* label : page->findChildren<QLabel*>()) {
            EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(128, 128, 128));
            EXPECT_EQ(label->palette().color(QPalette::Window), QColor(46, 49, 54));
            // Only visible labels are held to their size hint: a smaller one would cut off its
            // text.
            if (label->isVisible()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
                EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
            }
        }
        for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
            // An editable combo box has a line edit of its own as a child. It belongs to the list
            // and is not one of the page's fields.
            if (qobject_cast<QComboBox*>(edit->parentWidget())) continue;
            EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(16, 16, 16));
            EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 255, 255));
        }
    }
}

// Enter goes no further than the page and sends nothing.
TEST(KV4470Pages, EnterIsConsumed) {
    SimulatedKV4470 kv;
    for (Page which : {Page::Output, Page::Audio, Page::Overlay}) {
        auto page = OpenPage(which, kv.state);
        for (QWidget* child : page->findChildren<QWidget*>()) {
            // Only a visible child that takes the focus can receive keys from a user. Return and
            // the keypad's Enter are different keys in Qt, so both are tried.
            if (!child->isVisible() || !child->focusPolicy()) continue;
            QTest::keyClick(child, Qt::Key_Return);
            QTest::keyClick(child, Qt::Key_Enter, Qt::KeypadModifier);
        }
        EXPECT_TRUE(page->isVisible());
    }
    EXPECT_TRUE(kv.device->acceptedFrames().empty());
}

// A device that stops answering while the user changes settings: each change comes back
// within one transaction's limits, and the page goes on working.
TEST(KV4470Pages, SilentDeviceHoldsEachChangeWithinTheLimits) {
    SimulatedKV4470 kv;
    auto output = OpenPage(Page::Output, kv.state);
    kv.device->setFaults({.silent = true});
    // Measures how long the change holds the caller. This covers the whole exchange because a
    // change returns only when its transaction has ended, with or without an answer.
    const auto timed = [](const std::function<void()>& change) {
        const auto start = steady_clock::now();
        change();
        return steady_clock::now() - start;
    };
    EXPECT_LT(timed([&] { Child<QComboBox>(*output, "avOutputList")->setCurrentIndex(1); }), milliseconds(1100));
    EXPECT_LT(timed([&] { Child<QComboBox>(*output, "colorSpaceList")->setCurrentIndex(2); }), milliseconds(1100));
    // The new values are in the record although no reply came: storing does not wait for the
    // device to confirm.
    EXPECT_EQ(kv.state.kv4470Status.avOutputType, 1);
    EXPECT_EQ(kv.state.kv4470Status.colorSpace, 2);
    output.reset();

    auto overlay = OpenPage(Page::Overlay, kv.state);
    // The moves of a drag send nothing, so the time covers the single transaction started by the
    // release.
    EXPECT_LT(timed([&] { DragTo(Child<QSlider>(*overlay, "verticalSlider"), 30); }), milliseconds(1100));
    EXPECT_EQ(kv.state.kv4470Status.verticalMargin, 30);
    // One frame for each of the three changes. The silent device still counts what it receives, so
    // sending a change again after the missing answer would raise this number.
    EXPECT_EQ(kv.device->acceptedFrames().size(), 3u);
}

}  // namespace

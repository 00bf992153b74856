/*
 * Builds the text overlays page and joins its controls to the KV4470 record. The overlays list and
 * the two margin sliders are bound by key to setting rows of the model, so the model and not this
 * code settles what they store and send. The hidden check boxes are handled here, one command for
 * each item, under the record's apply mode. The hidden colour lists and transparency sliders
 * change neither the record nor the device.
 */
#include "panels/kv4470/CKV4470_Overlay.h"

#include "devicelink/Transactions.h"
#include "panels/common/ApplySetting.h"
#include "panels/common/PageLists.h"
#include "panels/common/SettingBinder.h"
#include "panels/common/SliderRelease.h"
#include "converters/kv4470/KV4470Commands.h"
#include "converters/kv4470/KV4470Model.h"
#include "converters/kv4470/KV4470Texts.h"
#include "platform/Trace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

using platform::Trace;

namespace {

constexpr auto L = ControlKind::Label;
constexpr auto List = ControlKind::List;
constexpr auto Edit = ControlKind::Edit;
constexpr auto Slider = ControlKind::Slider;
constexpr auto Check = ControlKind::CheckBox;
// The last field of a template row. A hidden control is still created, so the code below can fill
// it, connect it and drive it.
constexpr bool kHidden = false;
// Dialog units of 8-point MS Shell Dlg; list heights are their dropped-down heights.
constexpr std::array<PageControl, 24> kTemplate{{
    {"overlaysLabel", L, "Overlays Enable", {70, 24, 54, 8}},
    {"overlaysList", List, "", {132, 22, 163, 105}},
    {"verticalLabel", L, "Vertical Margin", {76, 49, 48, 8}},
    {"verticalEdit", Edit, "", {132, 47, 26, 14}},
    {"verticalSlider", Slider, "", {171, 47, 125, 15}},
    {"horizontalLabel", L, "Horizonal Margin", {70, 71, 54, 8}},
    {"horizontalEdit", Edit, "", {132, 68, 26, 14}},
    {"horizontalSlider", Slider, "", {171, 67, 125, 15}},
    {"itemCheck1", Check, "SDI Input Format Enable", {40, 96, 120, 10}, kHidden},
    {"itemCheck2", Check, "HDMI Output Format Enable", {170, 96, 120, 10}, kHidden},
    {"itemCheck3", Check, "CVBS Output Type Enable", {40, 110, 120, 10}, kHidden},
    {"itemCheck4", Check, "HDMI Color Space Enable", {170, 110, 120, 10}, kHidden},
    {"itemCheck5", Check, "Audio Embedding Enable", {40, 124, 120, 10}, kHidden},
    {"itemCheck6", Check, "Audio De-Embedding Enable", {170, 124, 120, 10}, kHidden},
    {"textColourLabel", L, "Text Color", {70, 142, 54, 8}, kHidden},
    {"textColourList", List, "", {132, 140, 80, 100}, kHidden},
    {"backgroundColourLabel", L, "Background Color", {62, 158, 62, 8}, kHidden},
    {"backgroundColourList", List, "", {132, 156, 80, 100}, kHidden},
    {"textTransparencyLabel", L, "Text Transparency", {54, 176, 70, 8}, kHidden},
    {"textTransparencyEdit", Edit, "", {132, 174, 26, 14}, kHidden},
    {"textTransparencySlider", Slider, "", {171, 174, 125, 15}, kHidden},
    {"backgroundTransparencyLabel", L, "Background Transparency", {30, 194, 94, 8}, kHidden},
    {"backgroundTransparencyEdit", Edit, "", {132, 192, 26, 14}, kHidden},
    {"backgroundTransparencySlider", Slider, "", {171, 192, 125, 15}, kHidden},
}};

constexpr int kTransparencyMax = 100;
constexpr int kTransparencyStart = 50;

// A transparency field as the page opens ("5%") and once its slider is let go ("05%").
QString OpeningText(int value) { return QString::asprintf("%d%%", value); }
// The width of two is a minimum: 0 gives "00%", while 100 still gives "100%".
QString MovingText(int value) { return QString::asprintf("%02d%%", value); }

// The second string is the key of the setting in kKV4470Model, and the first must match a name in
// kTemplate.
constexpr std::array<ListBinding, 1> kLists{{
    {"overlaysList", "overlays", "kv4470 overlays %d\n"},
}};

// Gives the bare bool in the margin rows a name: the edit field is rewritten as the slider moves,
// not only on release.
constexpr bool kFieldFollowsMoves = true;
constexpr std::array<SliderBinding, 2> kMargins{{
    {"verticalSlider", "verticalEdit", "vertical-margin", "kv4470 vertical margin %d\n", kFieldFollowsMoves},
    {"horizontalSlider", "horizontalEdit", "horizontal-margin", "kv4470 horizontal margin %d\n", kFieldFollowsMoves},
}};

}  // namespace

CKV4470_Overlay::CKV4470_Overlay(QWidget* parent, ControlPanelState& state) : CPanelPage(parent, state) {
    setObjectName(QStringLiteral("overlayPage"));
    OnInitDialog();
}

CKV4470_Overlay::~CKV4470_Overlay() { Trace("CKV4470_Overlay destroyed\n"); }

// Writes the field itself, because no slider is connected to its field at this point of the
// opening.
void CKV4470_Overlay::initSlider(const char* slider, const char* field, int position) {
    auto* s = control<QSlider>(slider);
    // The range must come before the value, since QSlider clamps a value to the range in force:
    // under its default range of 0 to 99, a position of 100 would end up as 99.
    s->setRange(0, kTransparencyMax);
    s->setTickPosition(QSlider::NoTicks);
    s->setValue(position);
    control<QLineEdit>(field)->setText(OpeningText(position));
}

// The controls are created first, because each later step looks them up by name. Values go in
// next, and the handlers for the hidden sliders and check boxes are connected last, so filling the
// page does not run them.
void CKV4470_Overlay::OnInitDialog() {
    createFromTemplate(kTemplate);
    // The order counts: the index of a box is also its index in overlayItems and its offset from
    // the first overlay item command.
    const char* const itemNames[] = {"itemCheck1", "itemCheck2", "itemCheck3", "itemCheck4", "itemCheck5", "itemCheck6"};
    for (size_t i = 0; i < itemBoxes_.size(); ++i) itemBoxes_[i] = control<QCheckBox>(itemNames[i]);

    KV4470Status& status = state().kv4470Status;
    BindLists(*this, kKV4470Model, status.applyMode, kLists);
    // Both colour lists open on row 0 whatever the record holds, and no handler is connected to
    // them.
    FillList(*control<QComboBox>("textColourList"), kKV4470ColourEntries, 0);
    FillList(*control<QComboBox>("backgroundColourList"), kKV4470ColourEntries, 0);
    initSlider("textTransparencySlider", "textTransparencyEdit", kTransparencyStart);
    initSlider("backgroundTransparencySlider", "backgroundTransparencyEdit", kTransparencyStart);
    // The margin fields follow their sliders however they move; only a release of the left
    // button stores and sends a margin.
    BindSliders(*this, kKV4470Model, status.applyMode, kMargins);
    // Only a stored 1 ticks a box; 0 and any other byte, such as 2, leave it clear.
    for (size_t i = 0; i < itemBoxes_.size(); ++i) itemBoxes_[i]->setChecked(status.overlayItems[i] == 1);
    finishPage(kCommonPageColours);

    // Connected after initSlider, so a field keeps its opening "50%" until its slider is first
    // released.
    for (const auto& [slider, field] : {std::pair{"textTransparencySlider", "textTransparencyEdit"},
                                        std::pair{"backgroundTransparencySlider", "backgroundTransparencyEdit"}}) {
        QLineEdit* edit = control<QLineEdit>(field);
        OnLeftButtonRelease(*control<QSlider>(slider), [edit](int position) { edit->setText(MovingText(position)); });
    }
    // clicked() is emitted for a user's click and for click() called from code, but not for
    // setChecked(), so ticking the boxes from the record above would send nothing even if the
    // order changed. The index is captured by value because it changes with each pass.
    for (size_t i = 0; i < itemBoxes_.size(); ++i)
        connect(itemBoxes_[i], &QAbstractButton::clicked, this, [this, i] { OnOverlayItem(static_cast<int>(i)); });
}

// Expects item in 0..5, with the box already in its new state: the flag is read from the box, not
// toggled from the record.
void CKV4470_Overlay::OnOverlayItem(int item) {
    KV4470Status& status = state().kv4470Status;
    const uint8_t flag = itemBoxes_[static_cast<size_t>(item)]->isChecked() ? 1 : 0;
    // The trace counts from 1 to match the control names, so item 0 is logged as 1, for
    // itemCheck1.
    Trace("kv4470 overlay item %d: %d\n", item + 1, flag);
    ApplySetting(status.applyMode, status.overlayItems[static_cast<size_t>(item)], flag, [this, item, value = flag] {
        // The item commands follow one another from kKV4470SetOverlayItem. Ticking itemCheck4 is
        // item 3, so byte 1 goes out under that command number plus 3.
        SendCommand(state(), value, static_cast<uint8_t>(kKV4470SetOverlayItem + item));
    });
}

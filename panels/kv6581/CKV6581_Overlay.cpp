#include "panels/kv6581/CKV6581_Overlay.h"

#include "devicelink/Transactions.h"
#include "panels/common/ApplySetting.h"
#include "panels/common/PageLists.h"
#include "panels/common/SettingBinder.h"
#include "panels/common/SliderRelease.h"
#include "converters/kv6581/KV6581Commands.h"
#include "converters/kv6581/KV6581Model.h"
#include "platform/Trace.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include <array>

using platform::Trace;

namespace {

// Dialog units of 8-point "MS Shell Dlg". The labels end a little left of their controls;
// the freeze label and list are in the template but never shown.
constexpr auto L = ControlKind::Label;
constexpr auto D = ControlKind::List;
constexpr std::array<PageControl, 12> kTemplate{{
    {"overlaysLabel", L, "Overlays Enable", {18, 21, 84, 10}},
    {"verticalMarginLabel", L, "Vertical Margin", {44, 46, 58, 10}},
    {"horizontalMarginLabel", L, "Horizonal Margin", {38, 68, 64, 10}},
    {"imageFlipLabel", L, "Image Flip", {38, 94, 64, 10}},
    {"freezeLabel", L, "Freeze", {58, 111, 44, 10}, false},
    {"overlaysList", D, "", {106, 19, 163, 12}},
    {"verticalMarginEdit", ControlKind::Edit, "", {106, 44, 26, 14}},
    {"verticalMarginSlider", ControlKind::Slider, "", {145, 44, 125, 15}},
    {"horizontalMarginEdit", ControlKind::Edit, "", {106, 65, 26, 14}},
    {"horizontalMarginSlider", ControlKind::Slider, "", {145, 64, 125, 15}},
    {"imageFlipList", D, "", {106, 91, 163, 12}},
    {"freezeList", D, "", {106, 109, 163, 12}, false},
}};


constexpr int kMarginMaximum = 100;

constexpr std::array<ListBinding, 3> kLists{{
    {"overlaysList", "overlays", "kv6581 overlays %d\n"},
    {"imageFlipList", "image-flip", "kv6581 image flip %d\n"},
    {"freezeList", "freeze", "kv6581 freeze %d\n"},
}};

}  // namespace

CKV6581_Overlay::CKV6581_Overlay(QWidget* parent, ControlPanelState& state) : CPanelPage(parent, state) {
    OnInitDialog();
}

CKV6581_Overlay::~CKV6581_Overlay() { Trace("CKV6581_Overlay destroyed\n"); }

void CKV6581_Overlay::OnInitDialog() {
    createFromTemplate(kTemplate);
    const KV6581Status& s = state().kv6581Status;
    const Margin vertical{control<QSlider>("verticalMarginSlider"), control<QLineEdit>("verticalMarginEdit"),
                          kKV6581SetVerticalMargin, &KV6581Status::verticalMargin, "vertical"};
    const Margin horizontal{control<QSlider>("horizontalMarginSlider"), control<QLineEdit>("horizontalMarginEdit"),
                            kKV6581SetHorizontalMargin, &KV6581Status::horizontalMargin, "horizontal"};
    setUpMargin(vertical);
    setUpMargin(horizontal);
    BindLists(*this, kKV6581Model, state().kv6581Status.applyMode, kLists);
    finishPage(kCommonPageColours);

    for (const Margin& margin : {vertical, horizontal})
        new SliderRelease(*margin.slider, [this, margin](int position) { OnMarginReleased(margin, position); });
}

// The field shows the record's value as it stands; the bar stops at its ends.
void CKV6581_Overlay::setUpMargin(const Margin& margin) {
    const uint8_t value = state().kv6581Status.*margin.field;
    margin.edit->setText(QString::asprintf("%d%%", value));
    margin.slider->setRange(0, kMarginMaximum);
    margin.slider->setTickPosition(QSlider::NoTicks);
    margin.slider->setTickInterval(1);
    margin.slider->setValue(value);
}

// Whatever the bar shows when the mouse lets it go is the margin, changed or not. Keys move
// the bar without reaching the record or the device.
void CKV6581_Overlay::OnMarginReleased(const Margin& margin, int position) {
    KV6581Status& s = state().kv6581Status;
    const auto p = static_cast<uint8_t>(position);
    Trace("kv6581 %s margin %d\n", margin.what, position);
    ApplySetting(s.applyMode, s.*margin.field, p, [&] { SendExtCommand(state(), p, margin.command); },
                 SettingOrder::SendThenStore);
    margin.edit->setText(QString::asprintf("%02d%%", position));
}

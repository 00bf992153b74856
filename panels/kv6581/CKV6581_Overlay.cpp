#include "panels/kv6581/CKV6581_Overlay.h"

#include "panels/common/SettingBinder.h"
#include "converters/kv6581/KV6581Model.h"
#include "platform/Trace.h"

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

// Whatever the bar shows when the mouse lets it go is the margin, changed or not; the field
// then shows it. Keys move the bar without reaching the field, the record or the device.
constexpr bool kFieldShowsReleases = false;
constexpr std::array<SliderBinding, 2> kMargins{{
    {"verticalMarginSlider", "verticalMarginEdit", "vertical-margin", "kv6581 vertical margin %d\n",
     kFieldShowsReleases},
    {"horizontalMarginSlider", "horizontalMarginEdit", "horizontal-margin", "kv6581 horizontal margin %d\n",
     kFieldShowsReleases},
}};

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
    uint8_t& applyMode = state().kv6581Status.applyMode;
    BindSliders(*this, kKV6581Model, applyMode, kMargins);
    BindLists(*this, kKV6581Model, applyMode, kLists);
    finishPage(kCommonPageColours);
}

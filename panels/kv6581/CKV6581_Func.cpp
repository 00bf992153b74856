#include "panels/kv6581/CKV6581_Func.h"

#include "devicelink/Transactions.h"
#include "panels/kv6581/KV6581Commands.h"
#include "panels/kv6581/KV6581Transactions.h"
#include "platform/Trace.h"

#include <array>

namespace {

// Dialog units of 8-point "MS Shell Dlg". The label is 10 units tall rather than 8, so that the
// desktop's font keeps the descender of its "g".
using namespace functionpage;
constexpr auto B = ControlKind::PushButton;
constexpr std::array<PageControl, 8> kTemplate{{
    {"settingLabel", ControlKind::Label, "Setting", {65, 46, 24, 10}},
    {kSettingList, ControlKind::List, "", {101, 41, 89, 12}},
    {kApply, B, "Apply", {221, 41, 75, 14}},
    {kSaveSettings, B, "Save Settings", {65, 113, 105, 16}},
    {kSaveCustom1, B, "Save to Custom1", {191, 113, 105, 16}},
    {kLoadSettings, B, "Load Settings", {65, 137, 105, 16}},
    {kSaveCustom2, B, "Save to Custom2", {191, 137, 105, 16}},
    {kLoadDefaults, B, "Load Defaults", {65, 161, 105, 16}},
}};

const FunctionPageModel kModel{
    "kv6581",
    kTemplate,
    kKV6581SettingsFile,
    KV6581SettingRows(),
    [](ControlPanelState& state) { return reinterpret_cast<uint8_t*>(&state.kv6581Status); },
    ApplyAllKV6581,
    [](ControlPanelState& state, uint8_t slot) { SendExtCommand(state, slot, kKV6581SaveToCustom); },
    LoadKV6581Defaults,
};

}  // namespace

CKV6581_Func::CKV6581_Func(QWidget* parent, ControlPanelState& state) : CFunctionPage(parent, state, kModel) {}

CKV6581_Func::~CKV6581_Func() { platform::Trace("CKV6581_Func destroyed\n"); }

void LoadKV6581Defaults(ControlPanelState& state) {
    KV6581Status& s = state.kv6581Status;
    s.outputFormat = 0;
    s.sdiOutputSource = 0;
    s.sdiAudioSource = 0;
    s.overlays = 0;
    s.verticalMargin = 0;
    s.horizontalMargin = 0;
    s.imageFlip = 0;
    s.freeze = 0;
}

#include "panels/kv6581/CKV6581_Func.h"

#include "converters/kv6581/KV6581Model.h"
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

}  // namespace

CKV6581_Func::CKV6581_Func(QWidget* parent, ControlPanelState& state) : CFunctionPage(parent, state, kKV6581Model, kTemplate) {}

CKV6581_Func::~CKV6581_Func() { platform::Trace("CKV6581_Func destroyed\n"); }

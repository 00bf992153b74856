/*
 * Supplies the control template of the KV4470 function page and its one handler of its own; the
 * template and the model record go to CFunctionPage through its constructor. The status display
 * list opens on the overlays value of the record, and a choice in it goes through OnStatusDisplay
 * to the device and back into that same value.
 */
#include "panels/kv4470/CKV4470_Func.h"

#include "devicelink/Transactions.h"
#include "panels/common/ApplySetting.h"
#include "panels/common/PageLists.h"
#include "converters/kv4470/KV4470Commands.h"
#include "converters/kv4470/KV4470Model.h"
#include "platform/Trace.h"

#include <QComboBox>

#include <array>

using platform::Trace;

namespace {

// Dialog units of 8-point "MS Shell Dlg". The label is 10 units tall rather than 8, so that
// the desktop's font keeps the descender of its "g". The hidden controls have no place of
// their own on the page; they sit where they cover nothing.
using namespace functionpage;
constexpr auto B = ControlKind::PushButton;
// A trailing false keeps a control off the page. It is still created, which is why the constructor
// can look up "statusDisplayList".
constexpr std::array<PageControl, 14> kTemplate{{
    {"configurationGroup", ControlKind::GroupBox, "Auto or Manual Configuration", {40, 30, 270, 45}, false},
    {"settingsGroup", ControlKind::GroupBox, "Save or Load Settings", {40, 100, 270, 90}, false},
    {"settingLabel", ControlKind::Label, "Setting", {60, 50, 24, 10}},
    {kSettingList, ControlKind::List, "", {97, 48, 89, 12}},
    {kApply, B, "Apply", {197, 48, 75, 13}},
    {kSaveSettings, B, "Save Settings", {60, 118, 105, 16}},
    {kSaveCustom1, B, "Save to Custom1", {186, 118, 105, 16}},
    {kLoadSettings, B, "Load Settings", {60, 142, 105, 16}},
    {kSaveCustom2, B, "Save to Custom2", {186, 142, 105, 16}},
    {kLoadDefaults, B, "Load Defaults", {60, 166, 105, 16}},
    {"statusDisplayLabel", ControlKind::Label, "Status Display", {40, 200, 50, 10}, false},
    {"statusDisplayList", ControlKind::List, "", {97, 198, 89, 12}, false},
    {"applyToAllButton", B, "Apply to All KV4470", {186, 166, 105, 16}, false},
    {"firmwareUpdateButton", B, "Firmware Update", {186, 190, 105, 16}, false},
}};

// The row number is the byte that is sent: ON is 0, OFF is 1 and the delay is 2, so the order of
// these entries must stay in step with the command.
constexpr std::array<const char*, 3> kStatusDisplayEntries = {"ON", "OFF", "Delay 5 second"};

}  // namespace

// The base constructor has to build the controls before control() can find the list. The parameter
// hides the accessor of the same name, hence this->state().
CKV4470_Func::CKV4470_Func(QWidget* parent, ControlPanelState& state) : CFunctionPage(parent, state, kKV4470Model, kTemplate) {
    auto* statusDisplay = control<QComboBox>("statusDisplayList");
    // Filled before it is connected, so choosing the opening row cannot reach OnStatusDisplay.
    FillList(*statusDisplay, kStatusDisplayEntries, this->state().kv4470Status.overlays);
    ConnectList(*statusDisplay, this, [this](int row) { OnStatusDisplay(row); });
}

CKV4470_Func::~CKV4470_Func() { Trace("CKV4470_Func destroyed\n"); }

void CKV4470_Func::OnStatusDisplay(int row) {
    Trace("kv4470 status display %d\n", row);
    SendThenStoreAlways(state().kv4470Status.overlays, static_cast<uint8_t>(row),
                        [this, row] { SendCommand(state(), static_cast<uint8_t>(row), kKV4470SetOverlays); });
}

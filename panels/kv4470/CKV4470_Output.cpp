#include "panels/kv4470/CKV4470_Output.h"

#include "panels/common/PageLists.h"
#include "panels/common/SettingBinder.h"
#include "converters/kv4470/KV4470Model.h"
#include "converters/kv4470/KV4470Texts.h"
#include "platform/Trace.h"

#include <QComboBox>

#include <array>

using platform::Trace;

namespace {

constexpr auto L = ControlKind::Label;
constexpr auto List = ControlKind::List;
// Dialog units of 8-point MS Shell Dlg; list heights are their dropped-down heights.
constexpr std::array<PageControl, 8> kTemplate{{
    {"outputLabel", L, "Output Format", {94, 16, 48, 8}},
    {"outputList", List, "", {153, 14, 98, 100}},
    {"colorSpaceLabel", L, "HDMI Color Space", {84, 43, 58, 8}},
    {"colorSpaceList", List, "", {153, 41, 98, 89}},
    {"avOutputLabel", L, "AV Output Type", {90, 71, 52, 8}},
    {"avOutputList", List, "", {153, 68, 98, 72}},
    {"backgroundLabel", L, "No Singal Background Color", {46, 98, 96, 8}, false},
    {"backgroundList", List, "", {153, 95, 98, 100}, false},
}};

constexpr std::array<ListBinding, 3> kLists{{
    {"outputList", "output-format", "kv4470 output format row %d\n"},
    {"colorSpaceList", "colour-space", "kv4470 colour space %d\n"},
    {"avOutputList", "av-output", "kv4470 AV output type %d\n"},
}};

}  // namespace

CKV4470_Output::CKV4470_Output(QWidget* parent, ControlPanelState& state) : CPanelPage(parent, state) {
    setObjectName(QStringLiteral("outputPage"));
    OnInitDialog();
}

CKV4470_Output::~CKV4470_Output() { Trace("CKV4470_Output destroyed\n"); }

void CKV4470_Output::OnInitDialog() {
    createFromTemplate(kTemplate);
    // The output format list in force is the one of the firmware the page opens with.
    BindLists(*this, kKV4470Model, state().kv4470Status.applyMode, kLists);
    // Never shown: filled with its first colour chosen; a change does nothing.
    FillList(*control<QComboBox>("backgroundList"), kKV4470ColourEntries, 0);
    finishPage(kCommonPageColours);
}

#include "panels/kv4470/CKV4470_Output.h"

#include "devicelink/FormatIndexTable.h"
#include "devicelink/Transactions.h"
#include "panels/common/ApplySetting.h"
#include "panels/common/PageLists.h"
#include "converters/kv4470/KV4470Commands.h"
#include "converters/kv4470/KV4470Texts.h"
#include "converters/kv4470/KV4470Transactions.h"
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

}  // namespace

CKV4470_Output::CKV4470_Output(QWidget* parent, ControlPanelState& state) : CPanelPage(parent, state) {
    setObjectName(QStringLiteral("outputPage"));
    OnInitDialog();
}

CKV4470_Output::~CKV4470_Output() { Trace("CKV4470_Output destroyed\n"); }

void CKV4470_Output::OnInitDialog() {
    createFromTemplate(kTemplate);
    outputList_ = control<QComboBox>("outputList");
    colorSpaceList_ = control<QComboBox>("colorSpaceList");
    avOutputList_ = control<QComboBox>("avOutputList");

    const KV4470Status& status = state().kv4470Status;
    // The list in force is the one of the firmware the page opens with.
    FillList(*outputList_, KV4470OutputFormatEntries(status.firmwareLo), status.outputFormat);
    FillList(*colorSpaceList_, kKV4470ColorSpaceEntries, status.colorSpace);
    FillList(*avOutputList_, kKV4470AvOutputEntries, status.avOutputType);
    // Never shown: filled with its first colour chosen; a change does nothing.
    FillList(*control<QComboBox>("backgroundList"), kKV4470ColourEntries, 0);
    finishPage(kCommonPageColours);

    ConnectList(*outputList_, this, [this](int row) { OnOutputFormat(row); });
    ConnectList(*colorSpaceList_, this, [this](int row) { OnColorSpace(row); });
    ConnectList(*avOutputList_, this, [this](int row) { OnAvOutputType(row); });
}

void CKV4470_Output::OnOutputFormat(int row) {
    KV4470Status& status = state().kv4470Status;
    Trace("kv4470 output format row %d\n", row);
    ApplySetting(status.applyMode, status.outputFormat, static_cast<uint8_t>(row), [this, chosen = static_cast<uint8_t>(row)] {
        // Only rows the format table holds have a device code.
        if (chosen < kFormatIndexRows)
            SendCommand(state(), KV4470FormatCode(state().kv4470Status, chosen), kKV4470SetOutputFormat);
    });
}

void CKV4470_Output::OnColorSpace(int row) {
    KV4470Status& status = state().kv4470Status;
    Trace("kv4470 colour space %d\n", row);
    ApplySetting(status.applyMode, status.colorSpace, static_cast<uint8_t>(row),
                 [this, value = static_cast<uint8_t>(row)] { SendCommand(state(), value, kKV4470SetColorSpace); });
}

void CKV4470_Output::OnAvOutputType(int row) {
    KV4470Status& status = state().kv4470Status;
    Trace("kv4470 AV output type %d\n", row);
    ApplySetting(status.applyMode, status.avOutputType, static_cast<uint8_t>(row),
                 [this, value = static_cast<uint8_t>(row)] { SendCommand(state(), value, kKV4470SetAvOutputType); });
}

/*
 * Fills the KV4470 status page once, while it is being constructed. The device is probed first and
 * the result reported; the name and the read-outs are then written from the record which that
 * probe leaves behind. A CustomNameRow works the name field and the Save button, and the page's
 * Enter hook passes to it as well.
 */
#include "panels/kv4470/CKV4470_Ststus.h"

#include "converters/kv4470/KV4470Texts.h"
#include "converters/common/ModelTransactions.h"
#include "converters/common/PcControlCheck.h"
#include "converters/kv4470/KV4470Model.h"
#include "converters/common/NameRules.h"
#include "platform/Trace.h"
#include "widgets/CButtonST.h"
#include "widgets/SkinButtonSetups.h"

#include <QLineEdit>

#include <array>

using platform::Trace;

namespace {

constexpr auto L = ControlKind::Label;
// showReadOuts finds these fields by name and as QLineEdit, so a row renamed here must be renamed
// there too.
constexpr auto R = ControlKind::ReadOnly;
// Dialog units of 8-point MS Shell Dlg.
constexpr std::array<PageControl, 17> kTemplate{{
    {"nameLabel", L, "Custom Name", {93, 14, 44, 8}},
    {"nameEdit", ControlKind::Edit, "", {149, 12, 86, 12}},
    {"saveButton", ControlKind::PushButton, "Save", {244, 12, 30, 13}},
    {"firmwareLabel", L, "Firmware Version", {81, 34, 56, 8}},
    {"firmwareEdit", R, "", {149, 32, 86, 12}},
    {"inputLabel", L, "SDI Input Status", {84, 55, 53, 8}},
    {"inputEdit", R, "", {149, 52, 86, 12}},
    {"outputLabel", L, "HDMI Output Status", {72, 76, 65, 8}},
    {"outputEdit", R, "", {149, 72, 86, 12}},
    {"avOutputLabel", L, "AV Output Status", {44, 95, 93, 8}},
    {"avOutputEdit", R, "", {149, 92, 86, 12}},
    {"deEmbedLabel", L, "Audio De-Embedding Status", {46, 114, 91, 8}},
    {"deEmbedEdit", R, "", {149, 112, 86, 12}},
    {"embedLabel", L, "HDMI Audio Embedding Status", {39, 135, 98, 8}},
    {"embedEdit", R, "", {149, 132, 86, 12}},
    {"colorSpaceLabel", L, "HDMI Color Space", {79, 156, 58, 8}},
    {"colorSpaceEdit", R, "", {149, 152, 86, 12}},
}};

}  // namespace

CKV4470_Ststus::CKV4470_Ststus(QWidget* parent, ControlPanelState& state) : CPanelPage(parent, state) {
    setObjectName(QStringLiteral("statusPage"));
    OnInitDialog();
}

CKV4470_Ststus::~CKV4470_Ststus() { Trace("CKV4470_Ststus destroyed\n"); }

void CKV4470_Ststus::OnInitDialog() {
    createFromTemplate(kTemplate);
    auto* saveButton = control<CButtonST>("saveButton");
    // The row is given references to the field, the button and the state, so the template must
    // have created the controls by now.
    nameRow_ = std::make_unique<CustomNameRow>(*control<QLineEdit>("nameEdit"), *saveButton, state(), kKV4470Model);
    // Reads nameRow_ when it runs, not when it is set, so the row has to exist for as long as the
    // hook can be called.
    onEnterConsumed = [this](QWidget* focus) { nameRow_->traceEnterIgnored(focus); };

    // Must come before anything is shown: the fields below are copied from the record, and filled
    // earlier they would hold what it contained before this opening.
    pcControl_ = ProbePcControl(state(), kKV4470Model);
    ReportPcControl(pcControl_, kKV4470Model);

    nameRow_->show();
    showReadOuts();
    finishPage(kReadOutPageColours);
    SetUpSkinColourButton(*saveButton);
}

// Copies the record into the fields once. Nothing links them afterwards, so a later change of the
// record shows up only if this runs again.
void CKV4470_Ststus::showReadOuts() {
    const KV4470Status& status = state().kv4470Status;
    const auto show = [this](const char* name, const std::string& text) {
        control<QLineEdit>(name)->setText(QString::fromStdString(text));
    };
    show("firmwareEdit", FirmwareText(status.firmwareHi, status.firmwareLo));
    show("inputEdit", KV4470InputFormatText(status.inputFormat));
    // Gets the whole record rather than one byte, so the text can depend on the firmware as well
    // as on the chosen format.
    show("outputEdit", KV4470OutputFormatText(status));
    show("avOutputEdit", KV4470AvOutputText(status.avOutputType));
    show("deEmbedEdit", KV4470DeEmbedText(status.deEmbedSource));
    show("embedEdit", KV4470EmbedText(status.embedSource));
    show("colorSpaceEdit", KV4470ColorSpaceText(status.colorSpace));
}

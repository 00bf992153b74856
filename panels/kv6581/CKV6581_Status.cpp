/*
 * Probes the device once as the page opens and then copies the record into the fields, so the
 * read-outs hold that one reading. The order in OnInitDialog matters: the template creates the
 * controls, the name row is tied to its field and button, the probe brings in the device's state,
 * and only then does showState read the record. The name row handles the custom name; the other
 * fields are filled here from kv6581Status.
 */
#include "panels/kv6581/CKV6581_Status.h"

#include "converters/kv6581/KV6581Texts.h"
#include "converters/common/ModelTransactions.h"
#include "converters/common/PcControlCheck.h"
#include "converters/kv6581/KV6581Model.h"
#include "converters/common/NameRules.h"
#include "platform/Trace.h"
#include "widgets/CButtonST.h"
#include "widgets/SkinButtonSetups.h"

#include <QLineEdit>

#include <array>

using platform::Trace;

namespace {

// Dialog units of 8-point "MS Shell Dlg". The labels end a little left of the fields.
constexpr auto L = ControlKind::Label;
constexpr auto R = ControlKind::ReadOnly;
constexpr std::array<PageControl, 13> kTemplate{{
    {"nameLabel", L, "Custom Name", {93, 16, 52, 10}},
    {"firmwareLabel", L, "Firmware Version", {81, 36, 64, 10}},
    {"inputLabel", L, "Input Source Format", {62, 57, 83, 10}},
    {"outputLabel", L, "Output Source Format", {52, 78, 93, 10}},
    {"sdiOutputLabel", L, "SDI Output Source from", {46, 99, 99, 10}},
    {"sdiAudioLabel", L, "SDI Audio Source from", {45, 120, 100, 10}},
    {"nameEdit", ControlKind::Edit, "", {149, 14, 86, 12}},
    {"saveButton", ControlKind::PushButton, "Save", {246, 14, 30, 13}},
    {"firmwareEdit", R, "", {149, 34, 86, 12}},
    {"inputEdit", R, "", {149, 54, 86, 12}},
    {"outputEdit", R, "", {149, 76, 86, 12}},
    {"sdiOutputEdit", R, "", {149, 97, 86, 12}},
    {"sdiAudioEdit", R, "", {149, 119, 86, 12}},
}};

// setText leaves the cursor at the end, so a text wider than its field would show only its tail.
// Position 0 makes the beginning visible.
void Show(QLineEdit* edit, const char* text) {
    edit->setText(QString::fromLatin1(text));
    edit->setCursorPosition(0);
}

}  // namespace

CKV6581_Status::CKV6581_Status(QWidget* parent, ControlPanelState& state) : CPanelPage(parent, state) {
    OnInitDialog();
}

CKV6581_Status::~CKV6581_Status() { Trace("CKV6581_Status destroyed\n"); }

void CKV6581_Status::OnInitDialog() {
    createFromTemplate(kTemplate);
    auto* saveButton = control<CButtonST>("saveButton");
    nameRow_ = std::make_unique<CustomNameRow>(*control<QLineEdit>("nameEdit"), *saveButton, state(), kKV6581Model);
    // The handler dereferences nameRow_, so the row is created before the handler is set.
    onEnterConsumed = [this](QWidget* focus) { nameRow_->traceEnterIgnored(focus); };

    // Nothing else on this page asks the device for its state. Without the probe, showState would
    // show whatever the record held before.
    ReportPcControl(ProbePcControl(state(), kKV6581Model), kKV6581Model);

    showState();
    finishPage(kReadOutPageColours);
    SetUpSkinColourButton(*saveButton);
    control<QLineEdit>("nameEdit")->setFocus();
}

void CKV6581_Status::showState() {
    const KV6581Status& s = state().kv6581Status;
    nameRow_->show();
    control<QLineEdit>("firmwareEdit")->setText(QString::fromStdString(FirmwareText(s.firmwareHi, s.firmwareLo)));
    Show(control<QLineEdit>("inputEdit"), KV6581InputFormatText(s.sdiOutputSource, s.inputFormat));
    // A stored output format is ambiguous by itself: the second firmware byte decides whether it
    // is a row of the format table or the code itself.
    Show(control<QLineEdit>("outputEdit"), KV6581OutputFormatText(s.firmwareLo, s.outputFormat));
    Show(control<QLineEdit>("sdiOutputEdit"), KV6581SdiOutputSourceText(s.sdiOutputSource));
    Show(control<QLineEdit>("sdiAudioEdit"), KV6581SdiAudioSourceText(s.sdiOutputSource, s.sdiAudioSource));
}

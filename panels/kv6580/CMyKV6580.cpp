/*
 * Builds the KV6580 panel as a single page and brings it up to date while it opens. The device is
 * read first, and its DIP switch state decides what is reported about control from the computer.
 * The name and read-outs are then shown from the record, and the four lists are bound to the
 * model's settings by key.
 */
#include "panels/kv6580/CMyKV6580.h"

#include "converters/common/ModelTransactions.h"
#include "panels/common/SettingBinder.h"
#include "converters/kv6580/KV6580Texts.h"
#include "converters/kv6580/KV6580Model.h"
#include "converters/common/NameRules.h"
#include "platform/Trace.h"
#include "widgets/CButtonST.h"
#include "widgets/Scale.h"
#include "widgets/SkinButtonSetups.h"

#include <QLineEdit>

#include <array>

using platform::Trace;

namespace {

// Design positions on a 96-dpi screen.
constexpr int kPanelWidth = 500;
// Must hold the lowest row: the aspect ratio label ends at 322 + 20 = 342, inside the 360.
constexpr int kPanelHeight = 360;
constexpr auto L = ControlKind::Label;
// Rows are 40 pixels apart, with the labels 2 lower than their fields. One more row would start at
// 360, so the panel would have to grow with it.
constexpr std::array<PageControl, 15> kTemplate{{
    {"customLabel", L, "Custom", {80, 82, 100, 20}},
    {"firmwareLabel", L, "Firmware Version", {80, 122, 100, 20}},
    {"inputStatusLabel", L, "Input Status", {80, 162, 100, 20}},
    {"scalingLabel", L, "Scaling", {80, 202, 100, 20}},
    {"sourceLabel", L, "Source", {80, 242, 100, 20}},
    {"audioLabel", L, "Audio", {80, 282, 100, 20}},
    {"aspectLabel", L, "Aspect Ratio", {80, 322, 100, 20}},
    {"nameEdit", ControlKind::Edit, "", {190, 80, 120, 20}},
    {"saveButton", ControlKind::PushButton, "Save", {320, 80, 40, 20}},
    {"firmwareEdit", ControlKind::ReadOnly, "", {190, 120, 120, 20}},
    {"inputStatusEdit", ControlKind::ReadOnly, "", {190, 160, 120, 20}},
    {"scalingList", ControlKind::List, "", {190, 200, 120, 20}},
    {"sourceList", ControlKind::List, "", {190, 240, 120, 20}},
    {"audioList", ControlKind::List, "", {190, 280, 120, 20}},
    {"aspectList", ControlKind::List, "", {190, 320, 120, 20}},
}};

// The lists only send: the record changes when the device's reply comes back. Their trace
// lines give the command and the byte sent.
constexpr std::array<ListBinding, 4> kLists{{
    {"scalingList", "scaling", "kv6580 scaling: command %02x value %02x\n", TraceCommandAndByte},
    {"sourceList", "source", "kv6580 source: command %02x value %02x\n", TraceCommandAndByte},
    {"audioList", "audio", "kv6580 audio: command %02x value %02x\n", TraceCommandAndByte},
    {"aspectList", "aspect-ratio", "kv6580 aspect ratio: command %02x value %02x\n", TraceCommandAndByte},
}};

}  // namespace

CMyKV6580::CMyKV6580(QWidget* parent, ControlPanelState& state) : CPanelPage(parent, state) { OnInitDialog(); }

CMyKV6580::~CMyKV6580() { Trace("CMyKV6580 destroyed\n"); }

void CMyKV6580::OnInitDialog() {
    resize(Scale(kPanelWidth, state().dpiX), Scale(kPanelHeight, state().dpiY));
    // This table is in design pixels, not in dialog units, hence createFromDesign rather than
    // createFromTemplate.
    createFromDesign(kTemplate);
    auto* saveButton = control<CButtonST>("saveButton");
    nameRow_ = std::make_unique<CustomNameRow>(*control<QLineEdit>("nameEdit"), *saveButton, state(), kKV6580Model);
    firmwareEdit_ = control<QLineEdit>("firmwareEdit");
    inputStatusEdit_ = control<QLineEdit>("inputStatusEdit");
    // The hook uses nameRow_ each time it runs, so the row is created first and has to stay alive
    // with the page.
    onEnterConsumed = [this](QWidget* focus) { nameRow_->traceEnterIgnored(focus); };

    // All that follows reads the record this leaves. A dipState of 1 is reported as Ignored; any
    // other value, 0 included, counts as Accepted.
    RefreshModel(state(), kKV6580Model);
    // The KV6580 says itself whether its DIP switches allow PC control.
    ReportPcControl(state().kv6580Status.dipState == 1 ? PcControl::Ignored : PcControl::Accepted, kKV6580Model);

    showState();
    // Filled from the device's state before they are connected: only the user's choices send.
    BindLists(*this, kKV6580Model, kLists);
    finishPage(kReadOutPageColours);
    SetUpSkinColourButton(*saveButton);
    control<QLineEdit>("nameEdit")->setFocus();
}

// Covers the name and the two read-outs only. The lists get their rows from BindLists, so calling
// this again would not move them.
void CMyKV6580::showState() {
    const KV6580Status& status = state().kv6580Status;
    nameRow_->show();
    firmwareEdit_->setText(QString::fromStdString(FirmwareText(status.firmwareHi, status.firmwareLo)));
    inputStatusEdit_->setText(QString::fromLatin1(KV6580InputStatusText(status.inputStatus)));
}

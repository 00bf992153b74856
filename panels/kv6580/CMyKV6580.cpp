#include "panels/kv6580/CMyKV6580.h"

#include "devicelink/Transactions.h"
#include "converters/common/ModelTransactions.h"
#include "panels/common/PageLists.h"
#include "converters/kv6580/KV6580Commands.h"
#include "converters/kv6580/KV6580ScalingCodes.h"
#include "converters/kv6580/KV6580Texts.h"
#include "converters/kv6580/KV6580Model.h"
#include "converters/common/NameRules.h"
#include "platform/Trace.h"
#include "widgets/CButtonST.h"
#include "widgets/Scale.h"
#include "widgets/SkinButtonSetups.h"

#include <QComboBox>
#include <QLineEdit>

#include <array>

using platform::Trace;

namespace {

// Design positions on a 96-dpi screen.
constexpr int kPanelWidth = 500;
constexpr int kPanelHeight = 360;
constexpr auto L = ControlKind::Label;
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

// A row of a two-entry list: the stored value when it is one, else the first row.
int TwoEntryRow(uint8_t value) { return value < 2 ? value : 0; }

}  // namespace

CMyKV6580::CMyKV6580(QWidget* parent, ControlPanelState& state) : CPanelPage(parent, state) { OnInitDialog(); }

CMyKV6580::~CMyKV6580() { Trace("CMyKV6580 destroyed\n"); }

void CMyKV6580::OnInitDialog() {
    resize(Scale(kPanelWidth, state().dpiX), Scale(kPanelHeight, state().dpiY));
    createFromDesign(kTemplate);
    auto* saveButton = control<CButtonST>("saveButton");
    nameRow_ = std::make_unique<CustomNameRow>(*control<QLineEdit>("nameEdit"), *saveButton, state(), kKV6580Model);
    firmwareEdit_ = control<QLineEdit>("firmwareEdit");
    inputStatusEdit_ = control<QLineEdit>("inputStatusEdit");
    scalingList_ = control<QComboBox>("scalingList");
    sourceList_ = control<QComboBox>("sourceList");
    audioList_ = control<QComboBox>("audioList");
    aspectList_ = control<QComboBox>("aspectList");
    onEnterConsumed = [this](QWidget* focus) { nameRow_->traceEnterIgnored(focus); };

    RefreshModel(state(), kKV6580Model);
    // The KV6580 says itself whether its DIP switches allow PC control.
    ReportPcControl(state().kv6580Status.dipState == 1 ? PcControl::Ignored : PcControl::Accepted, kKV6580Model);

    showState();
    fillLists();
    finishPage(kReadOutPageColours);
    SetUpSkinColourButton(*saveButton);
    connectLists();
    control<QLineEdit>("nameEdit")->setFocus();
}

void CMyKV6580::showState() {
    const KV6580Status& status = state().kv6580Status;
    nameRow_->show();
    firmwareEdit_->setText(QString::fromStdString(FirmwareText(status.firmwareHi, status.firmwareLo)));
    inputStatusEdit_->setText(QString::fromLatin1(KV6580InputStatusText(status.inputStatus)));
}

void CMyKV6580::fillLists() {
    const KV6580Status& status = state().kv6580Status;
    FillList(*scalingList_, kKV6580ScalingEntries, KV6580ScalingRow(status.scalingCode));
    FillList(*sourceList_, kKV6580SourceEntries, TwoEntryRow(status.source));
    FillList(*audioList_, kKV6580AudioEntries, TwoEntryRow(status.audio));
    FillList(*aspectList_, kKV6580AspectEntries, TwoEntryRow(status.aspectRatio));
}

// Connected once the lists show the device's state, so that only the user's choices send.
void CMyKV6580::connectLists() {
    ConnectList(*scalingList_, this, [this](int row) {
        if (row < kKV6580ScalingRows)
            OnListChanged("scaling", kKV6580SetScaling, KV6580ScalingCodes[static_cast<size_t>(row)]);
    });
    ConnectList(*sourceList_, this, [this](int row) { OnListChanged("source", kKV6580SetSource, static_cast<uint8_t>(row)); });
    ConnectList(*audioList_, this, [this](int row) { OnListChanged("audio", kKV6580SetAudio, static_cast<uint8_t>(row)); });
    ConnectList(*aspectList_, this,
                [this](int row) { OnListChanged("aspect ratio", kKV6580SetAspect, static_cast<uint8_t>(row)); });
}

// The list only sends: the record changes when the device's reply comes back.
void CMyKV6580::OnListChanged(const char* what, uint8_t command, uint8_t value) {
    Trace("kv6580 %s: command %02x value %02x\n", what, command, value);
    SendCommand(state(), value, command);
}

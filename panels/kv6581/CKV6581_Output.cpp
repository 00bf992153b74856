#include "panels/kv6581/CKV6581_Output.h"

#include "devicelink/Transactions.h"
#include "panels/common/ApplySetting.h"
#include "panels/common/PageLists.h"
#include "converters/kv6581/KV6581Commands.h"
#include "converters/kv6581/KV6581Texts.h"
#include "converters/kv6581/KV6581Transactions.h"
#include "converters/kv6581/KV6581Reply.h"
#include "platform/Trace.h"

#include <QComboBox>

#include <array>
#include <span>

using platform::Trace;

namespace {

// Dialog units of 8-point "MS Shell Dlg". The labels end a little left of their lists.
constexpr auto L = ControlKind::Label;
constexpr auto D = ControlKind::List;
constexpr std::array<PageControl, 6> kTemplate{{
    {"outputFormatLabel", L, "Output Format", {94, 16, 55, 10}},
    {"sdiOutputSourceLabel", L, "SDI Output Source from", {64, 44, 85, 10}},
    {"sdiAudioSourceLabel", L, "SDI Audio Source from", {69, 71, 80, 10}},
    {"outputFormatList", D, "", {153, 14, 98, 12}},
    {"sdiOutputSourceList", D, "", {153, 41, 98, 12}},
    {"sdiAudioSourceList", D, "", {153, 68, 98, 12}},
}};

constexpr std::array<const char*, 2> kSdiOutputSources = {"HDMI", "AV"};
constexpr std::array<const char*, 3> kAudioFollowingHdmi = {"Follow HDMI", "AES/EBU Audio Input", "Analog Audio Input"};
constexpr std::array<const char*, 3> kAudioFollowingAv = {"Follow AV", "AES/EBU Audio Input", "Analog Audio Input"};

std::span<const char* const> OutputFormatEntries(uint8_t firmwareLo) {
    if (KV6581IndexedFormats(firmwareLo)) return kKV6581OutputFormats;
    return kKV6581OutputFormats16;
}

}  // namespace

CKV6581_Output::CKV6581_Output(QWidget* parent, ControlPanelState& state) : CPanelPage(parent, state) {
    OnInitDialog();
}

CKV6581_Output::~CKV6581_Output() { Trace("CKV6581_Output destroyed\n"); }

void CKV6581_Output::OnInitDialog() {
    createFromTemplate(kTemplate);
    outputFormatList_ = control<QComboBox>("outputFormatList");
    sdiOutputSourceList_ = control<QComboBox>("sdiOutputSourceList");
    sdiAudioSourceList_ = control<QComboBox>("sdiAudioSourceList");

    const KV6581Status& s = state().kv6581Status;
    FillList(*outputFormatList_, OutputFormatEntries(s.firmwareLo), s.outputFormat);
    FillList(*sdiOutputSourceList_, kSdiOutputSources, s.sdiOutputSource);
    FillAudioSourceList();
    finishPage(kCommonPageColours);

    // Connected once the lists show the record: opening the page sends nothing.
    ConnectList(*outputFormatList_, this, [this](int row) { OnOutputFormatChanged(row); });
    ConnectList(*sdiOutputSourceList_, this, [this](int row) { OnSdiOutputSourceChanged(row); });
    ConnectList(*sdiAudioSourceList_, this, [this](int row) { OnSdiAudioSourceChanged(row); });
}

void CKV6581_Output::FillAudioSourceList() {
    const KV6581Status& s = state().kv6581Status;
    const QSignalBlocker quiet(sdiAudioSourceList_);
    sdiAudioSourceList_->clear();
    FillList(*sdiAudioSourceList_, s.sdiOutputSource == 0 ? kAudioFollowingHdmi : kAudioFollowingAv, s.sdiAudioSource);
}

void CKV6581_Output::OnOutputFormatChanged(int row) {
    KV6581Status& s = state().kv6581Status;
    const auto r = static_cast<uint8_t>(row);
    Trace("kv6581 output format row %d\n", row);
    ApplySetting(s.applyMode, s.outputFormat, r,
                 [&] { SendExtCommand(state(), KV6581FormatCode(s, r), kKV6581SetOutputFormat); },
                 SettingOrder::SendThenStore);
}

void CKV6581_Output::OnSdiOutputSourceChanged(int row) {
    KV6581Status& s = state().kv6581Status;
    const auto r = static_cast<uint8_t>(row);
    Trace("kv6581 SDI output source %d\n", row);
    ApplySetting(s.applyMode, s.sdiOutputSource, r, [&] { SendExtCommand(state(), r, kKV6581SetSdiOutputSource); },
                 SettingOrder::SendThenStore);
    FillAudioSourceList();
}

void CKV6581_Output::OnSdiAudioSourceChanged(int row) {
    KV6581Status& s = state().kv6581Status;
    const auto r = static_cast<uint8_t>(row);
    Trace("kv6581 SDI audio source %d\n", row);
    ApplySetting(s.applyMode, s.sdiAudioSource, r, [&] { SendExtCommand(state(), r, kKV6581SetSdiAudioSource); },
                 SettingOrder::SendThenStore);
}

/*
 * Builds the page from the layout table, then ties its lists to settings of the KV6581 record
 * through the shared binder. The binder calls back with the model row of a setting, and only the
 * row of the SDI output source leads to a refill of the audio list. The list pointers are looked
 * up after the template has created the controls and before the binding, because the callback uses
 * one of them.
 */
#include "panels/kv6581/CKV6581_Output.h"

#include "converters/kv6581/KV6581Commands.h"
#include "converters/kv6581/KV6581Model.h"
#include "panels/common/SettingBinder.h"
#include "platform/Trace.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <array>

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

// Each entry joins a list of the template to a model setting by name, so the first name must match
// kTemplate and the second the model's table.
constexpr std::array<ListBinding, 3> kLists{{
    {"outputFormatList", "output-format", "kv6581 output format row %d\n"},
    {"sdiOutputSourceList", "sdi-output-source", "kv6581 SDI output source %d\n"},
    {"sdiAudioSourceList", "sdi-audio-source", "kv6581 SDI audio source %d\n"},
}};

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

    // The audio list's first entry follows the video source: a new source refills it.
    BindLists(*this, kKV6581Model, state().kv6581Status.applyMode, kLists, [this](const ModelSetting& row) {
        if (row.command == kKV6581SetSdiOutputSource) FillAudioSourceList();
    });
    finishPage(kCommonPageColours);
}

void CKV6581_Output::FillAudioSourceList() {
    // Clearing and refilling a combo box emits index changes. Unblocked, these could be taken for
    // a choice and written into the record; the signals come back when the function returns.
    const QSignalBlocker quiet(sdiAudioSourceList_);
    sdiAudioSourceList_->clear();
    FillBoundList(*sdiAudioSourceList_, BoundRow(kKV6581Model, "sdi-audio-source"),
                  reinterpret_cast<const uint8_t*>(&state().kv6581Status));
}

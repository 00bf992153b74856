#include "panels/kv4470/CKV4470_Audio.h"

#include "devicelink/Transactions.h"
#include "panels/common/ApplySetting.h"
#include "panels/common/PageLists.h"
#include "panels/common/SettingBinder.h"
#include "converters/kv4470/KV4470Commands.h"
#include "converters/kv4470/KV4470Model.h"
#include "converters/kv4470/KV4470Texts.h"
#include "platform/Trace.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>

using platform::Trace;

namespace {

constexpr auto L = ControlKind::Label;
constexpr auto List = ControlKind::List;
constexpr auto Radio = ControlKind::RadioButton;
constexpr bool kHidden = false;
// Dialog units of 8-point MS Shell Dlg; list heights are their dropped-down heights. The four
// hidden radio buttons come first: the first of them starts the group of all eight. Each radio
// button's text stands in a label ending just left of it, filled from the embedding row before
// the controls are made; in a font wider than the template's, the label grows to the left,
// away from its button.
constexpr std::array<PageControl, 24> kTemplate{{
    {"deEmbedGroup", ControlKind::GroupBox, "Audio De-Embedding", {20, 24, 290, 44}, kHidden},
    {"embedGroup", ControlKind::GroupBox, "HDMI Audio Embedding", {20, 96, 290, 52}, kHidden},
    {"hiddenRadio1", Radio, "", {30, 160, 8, 8}, kHidden},
    {"hiddenRadio2", Radio, "", {60, 160, 8, 8}, kHidden},
    {"hiddenRadio3", Radio, "", {90, 160, 8, 8}, kHidden},
    {"hiddenRadio4", Radio, "", {120, 160, 8, 8}, kHidden},
    {"deEmbedLabel", L, "AES/EBU & Analog Audio from", {52, 44, 93, 9}},
    {"deEmbedList", List, "", {155, 41, 96, 99}},
    {"embedLabel1", L, "", {62, 114, 52, 8}},
    {"embedRadio1", Radio, "", {120, 114, 8, 8}},
    {"embedLabel2", L, "", {165, 114, 57, 8}},
    {"embedRadio2", Radio, "", {225, 114, 8, 8}},
    {"embedLabel3", L, "", {65, 130, 49, 8}},
    {"embedRadio3", Radio, "", {120, 130, 8, 8}},
    {"embedLabel4", L, "", {179, 130, 43, 8}},
    {"embedRadio4", Radio, "", {225, 130, 8, 8}},
    {"hdmiSourceLabel", L, "HDMI Audio Source From", {30, 176, 112, 8}, kHidden},
    {"hdmiSourceList", List, "", {153, 174, 98, 60}, kHidden},
    {"analogOutLabel", L, "Analog Audio Out Source From", {30, 192, 112, 8}, kHidden},
    {"analogOutList", List, "", {153, 190, 98, 99}, kHidden},
    {"embedAesLabel", L, "Embedding AES/EBU To", {30, 208, 112, 8}, kHidden},
    {"embedAesList", List, "", {153, 206, 98, 72}, kHidden},
    {"embedAnalogLabel", L, "Embedding Analog Audio To", {30, 224, 112, 8}, kHidden},
    {"embedAnalogList", List, "", {153, 222, 98, 72}, kHidden},
}};

constexpr std::array<ListBinding, 1> kLists{{
    {"deEmbedList", "de-embedding", "kv4470 de-embedding %d\n"},
}};

constexpr std::array<const char*, 4> kEmbedButtons = {"embedRadio1", "embedRadio2", "embedRadio3", "embedRadio4"};
constexpr std::array<const char*, 4> kEmbedLabels = {"embedLabel1", "embedLabel2", "embedLabel3", "embedLabel4"};
constexpr RadioBinding kEmbedRadios{kEmbedButtons, kEmbedLabels, "embedding", "kv4470 embedding %d\n"};

}  // namespace

CKV4470_Audio::CKV4470_Audio(QWidget* parent, ControlPanelState& state) : CPanelPage(parent, state) {
    setObjectName(QStringLiteral("audioPage"));
    OnInitDialog();
}

CKV4470_Audio::~CKV4470_Audio() { Trace("CKV4470_Audio destroyed\n"); }

void CKV4470_Audio::OnInitDialog() {
    KV4470Status& status = state().kv4470Status;
    auto controls = kTemplate;
    LabelRadios(controls, kKV4470Model, kEmbedRadios, kKV4470Model.record(state()).data());
    createFromTemplate(controls);
    auto* hdmiSourceList = control<QComboBox>("hdmiSourceList");

    // One exclusive group of eight: checking a button unchecks every other, hidden ones too.
    radioGroup_ = new QButtonGroup(this);
    radioGroup_->setExclusive(true);
    for (const char* name : {"hiddenRadio1", "hiddenRadio2", "hiddenRadio3", "hiddenRadio4"})
        radioGroup_->addButton(control<QRadioButton>(name));
    for (size_t k = 0; k < embedButtons_.size(); ++k) {
        embedButtons_[k] = control<QRadioButton>(kEmbedButtons[k]);
        radioGroup_->addButton(embedButtons_[k]);
    }

    BindLists(*this, kKV4470Model, status.applyMode, kLists);
    FillList(*control<QComboBox>("analogOutList"), kKV4470DeEmbedEntries, 0);
    FillList(*hdmiSourceList, kKV4470HdmiAudioSourceEntries, status.embedSource);
    // Values 0..3 check their button; any other value checks none. A click acts (the user's,
    // or click() in code); checking a button in code does not.
    BindRadios(*this, kKV4470Model, status.applyMode, kEmbedRadios);
    FillList(*control<QComboBox>("embedAesList"), kKV4470HdmiChannelEntries, 0);
    FillList(*control<QComboBox>("embedAnalogList"), kKV4470HdmiChannelEntries, 0);
    finishPage(kCommonPageColours);

    ConnectList(*hdmiSourceList, this, [this](int row) { OnHdmiAudioSource(row); });
}

// The hidden "HDMI Audio Source From" list (reachable only from code) is one of the settings
// that go out whatever the apply mode: it sends, then stores.
void CKV4470_Audio::OnHdmiAudioSource(int row) {
    Trace("kv4470 HDMI audio source %d\n", row);
    const auto value = static_cast<uint8_t>(row);
    SendThenStoreAlways(state().kv4470Status.embedSource, value,
                        [this, value] { SendCommand(state(), value, kKV4470SetEmbedSource); });
}

#pragma once
// The KV6581 output page (tab 2): the SDI output format and the sources of the SDI output's
// video and audio. It shows the record when it opens and writes every choice into it; in
// Auto Apply the choice also goes to the device at once.

#include "panels/common/CPanelPage.h"

class QComboBox;

class CKV6581_Output : public CPanelPage {
    Q_OBJECT
public:
    // Reads and writes the KV6581 record of `state`.
    explicit CKV6581_Output(QWidget* parent, ControlPanelState& state);
    ~CKV6581_Output() override;

    // Refills the audio list for the current video source ("Follow HDMI" or "Follow AV" as its
    // first entry) and selects the record's audio row. Sends nothing.
    void FillAudioSourceList();

private:
    void OnInitDialog();

    QComboBox* outputFormatList_ = nullptr;
    QComboBox* sdiOutputSourceList_ = nullptr;
    QComboBox* sdiAudioSourceList_ = nullptr;
};

#pragma once
// The KV4470 audio page: which SDI channel pair is de-embedded to the AES/EBU and analogue
// outputs (a list), and which audio is embedded into the HDMI output (four radio buttons).

#include "panels/common/CPanelPage.h"

#include <array>

class QButtonGroup;
class QRadioButton;

class CKV4470_Audio : public CPanelPage {
    Q_OBJECT
public:
    explicit CKV4470_Audio(QWidget* parent, ControlPanelState& state);
    ~CKV4470_Audio() override;

    // The radio button of embedding source k (0..3).
    QRadioButton* embedButton(int k) const { return embedButtons_.at(static_cast<size_t>(k)); }
    // The group of all eight radio buttons, the four hidden ones first.
    QButtonGroup* radioGroup() const { return radioGroup_; }

private:
    void OnInitDialog();
    void OnHdmiAudioSource(int row);

    std::array<QRadioButton*, 4> embedButtons_{};
    QButtonGroup* radioGroup_ = nullptr;
};

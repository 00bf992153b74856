#pragma once
// The KV4470 scaling/output page: output format, HDMI colour space and AV output type. Every
// choice goes into the record and, in Auto Apply, to the device at once: the lists are bound
// to the model's setting rows.

#include "panels/common/CPanelPage.h"

class CKV4470_Output : public CPanelPage {
    Q_OBJECT
public:
    explicit CKV4470_Output(QWidget* parent, ControlPanelState& state);
    ~CKV4470_Output() override;

private:
    void OnInitDialog();
};

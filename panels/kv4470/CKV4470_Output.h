#pragma once
// The KV4470 scaling/output page: output format, HDMI colour space and AV output type. Every
// choice goes into the record and, in Auto Apply, to the device at once.

#include "panels/common/CPanelPage.h"

class QComboBox;

class CKV4470_Output : public CPanelPage {
    Q_OBJECT
public:
    explicit CKV4470_Output(QWidget* parent, ControlPanelState& state);
    ~CKV4470_Output() override;

private:
    void OnInitDialog();
    void OnOutputFormat(int row);
    void OnColorSpace(int row);
    void OnAvOutputType(int row);

    QComboBox* outputList_ = nullptr;
    QComboBox* colorSpaceList_ = nullptr;
    QComboBox* avOutputList_ = nullptr;
};

#pragma once
// The KV6581 status page (tab 1). Each time it opens it reads the device, checks that the
// device takes settings from the computer (warning when it does not), and shows the state as
// read-outs: firmware, the input format, the output format and the SDI video and audio
// sources. The custom name can be edited here; "Save" sends it.

#include "panels/common/CPanelPage.h"
#include "panels/common/CustomNameRow.h"

#include <memory>

class CKV6581_Status : public CPanelPage {
    Q_OBJECT
public:
    // Reads and writes the KV6581 record and name of `state`.
    explicit CKV6581_Status(QWidget* parent, ControlPanelState& state);
    ~CKV6581_Status() override;

private:
    void OnInitDialog();
    void showState();

    std::unique_ptr<CustomNameRow> nameRow_;
};

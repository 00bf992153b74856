#pragma once
// The KV4470 status page: each time it opens it reads the device, checks that the device
// takes settings from the computer (warning when it does not), and shows the custom name and
// seven read-outs. "Save" sends the name in the field.

#include "panels/common/CPanelPage.h"
#include "converters/common/PcControlCheck.h"
#include "panels/common/CustomNameRow.h"

#include <memory>

class CKV4470_Ststus : public CPanelPage {
    Q_OBJECT
public:
    explicit CKV4470_Ststus(QWidget* parent, ControlPanelState& state);
    ~CKV4470_Ststus() override;

    // What the check found when the page opened.
    PcControl pcControl() const { return pcControl_; }

private:
    void OnInitDialog();
    void showReadOuts();

    PcControl pcControl_ = PcControl::Ignored;
    std::unique_ptr<CustomNameRow> nameRow_;
};

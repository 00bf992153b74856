#pragma once
// The KV6580 panel: one page that reads the device when it opens, warns when the DIP
// switches do not allow PC control, shows the name, firmware version and input status, and
// sends every change of its four lists to the device at once. "Save" sends the name.

#include "panels/common/CPanelPage.h"
#include "panels/common/CustomNameRow.h"

#include <memory>

class QLineEdit;

class CMyKV6580 : public CPanelPage {
    Q_OBJECT
public:
    // Reads and writes the KV6580 record and name of `state`.
    CMyKV6580(QWidget* parent, ControlPanelState& state);
    ~CMyKV6580() override;

private:
    void OnInitDialog();
    void showState();

    std::unique_ptr<CustomNameRow> nameRow_;
    QLineEdit* firmwareEdit_ = nullptr;
    QLineEdit* inputStatusEdit_ = nullptr;
};

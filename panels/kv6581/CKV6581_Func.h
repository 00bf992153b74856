#pragma once
// The KV6581 function page (tab 4): Auto or Manual Apply, Apply, the settings file
// userSettings_kv6581.ini, the device's custom slots 1 and 2, and the defaults.

#include "panels/common/CFunctionPage.h"
#include "panels/kv6581/KV6581Transactions.h"  // LoadKV6581Defaults

class CKV6581_Func : public CFunctionPage {
    Q_OBJECT
public:
    // Works on the KV6581 record of `state` (null: the main dialog's).
    explicit CKV6581_Func(QWidget* parent = nullptr, ControlPanelState* state = nullptr);
    ~CKV6581_Func() override;
};

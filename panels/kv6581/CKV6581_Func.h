#pragma once
// The KV6581 function page (tab 4): Auto or Manual Apply, Apply, the settings file
// userSettings_kv6581.ini, the device's custom slots 1 and 2, and the defaults.

#include "panels/common/CFunctionPage.h"

class CKV6581_Func : public CFunctionPage {
    Q_OBJECT
public:
    // Works on the KV6581 record of `state`.
    explicit CKV6581_Func(QWidget* parent, ControlPanelState& state);
    ~CKV6581_Func() override;
};

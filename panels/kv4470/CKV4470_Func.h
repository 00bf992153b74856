#pragma once
// The KV4470 function page (tab 5): Auto or Manual Apply, Apply, the settings file
// userSettings_kv4470.ini, the device's custom slots 1 and 2, the defaults, and the hidden
// "Status Display" list.

#include "panels/common/CFunctionPage.h"

class CKV4470_Func : public CFunctionPage {
    Q_OBJECT
public:
    // Works on the KV4470 record of `state`.
    explicit CKV4470_Func(QWidget* parent, ControlPanelState& state);
    ~CKV4470_Func() override;

    // The hidden "Status Display" list: sends, then stores, whatever the apply mode.
    void OnStatusDisplay(int row);
};

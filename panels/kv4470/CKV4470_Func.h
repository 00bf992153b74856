#pragma once
// The KV4470 function page (tab 5): Auto or Manual Apply, Apply, the settings file
// userSettings_kv4470.ini, the device's custom slots 1 and 2, the defaults, and the hidden
// "Status Display" list.

#include "panels/common/CFunctionPage.h"
#include "panels/kv4470/KV4470Transactions.h"  // LoadKV4470Defaults

class CKV4470_Func : public CFunctionPage {
    Q_OBJECT
public:
    // Works on the KV4470 record of `state` (null: the main dialog's).
    explicit CKV4470_Func(QWidget* parent = nullptr, ControlPanelState* state = nullptr);
    ~CKV4470_Func() override;

    // The hidden "Status Display" list: sends, then stores, whatever the apply mode.
    void OnStatusDisplay(int row);
};

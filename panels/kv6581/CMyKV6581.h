#pragma once
// The KV6581 panel: four image tabs (STATUS, SCALING / OUTPUT, TEXT OVERLAYS, FUNC) over one
// page area. It opens on the status page, which reads the device.

#include "panels/common/CTabbedPanel.h"

class CMyKV6581 : public CTabbedPanel {
    Q_OBJECT
public:
    // Pages read and write the KV6581 record and name of `state`.
    explicit CMyKV6581(QWidget* parent, ControlPanelState& state);

    // Makes tab n (1..4) current and shows its page; the current tab again does nothing.
    void SelectKV6581Page(int n) { selectPage(n); }
};

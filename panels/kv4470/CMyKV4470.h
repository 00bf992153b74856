#pragma once
// The KV4470 panel: five image tabs (status, scaling/output, audio, text overlays, function)
// over one page area. The status page opens first and reads the device.

#include "panels/common/CTabbedPanel.h"

class QLabel;

class CMyKV4470 : public CTabbedPanel {
    Q_OBJECT
public:
    // Pages read and write the KV4470 record and name of `state`.
    CMyKV4470(QWidget* parent, ControlPanelState& state);

    // Shows page n, 1..5; nothing happens when it is already shown.
    void SelectKV4470Page(int n) { selectPage(n); }

    QLabel* divider() const { return divider_; }

private:
    QLabel* divider_ = nullptr;  // a divider line kept in the panel, never shown
};

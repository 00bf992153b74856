#pragma once
// The KV6581 overlays page (tab 3): the on-screen overlays, their vertical and horizontal
// margins, the image flip and a freeze list that the page keeps hidden. It shows the record
// when it opens and writes every change into it; in Auto Apply the change also goes to the
// device at once. A margin acts when its track bar is let go with the left mouse button.

#include "panels/common/CPanelPage.h"

class CKV6581_Overlay : public CPanelPage {
    Q_OBJECT
public:
    // Reads and writes the KV6581 record of `state`.
    explicit CKV6581_Overlay(QWidget* parent, ControlPanelState& state);
    ~CKV6581_Overlay() override;

private:
    void OnInitDialog();
};

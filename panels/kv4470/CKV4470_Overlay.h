#pragma once
// The KV4470 text overlays page: overlays on, off or for five seconds, and their vertical and
// horizontal margins on two sliders. A margin counts when the user lets go of its slider with
// the left mouse button; keyboard and wheel only move the slider and its field. Six hidden
// check boxes switch single overlay items when driven from code.

#include "panels/common/CPanelPage.h"

#include <array>

class QCheckBox;

class CKV4470_Overlay : public CPanelPage {
    Q_OBJECT
public:
    explicit CKV4470_Overlay(QWidget* parent, ControlPanelState& state);
    ~CKV4470_Overlay() override;

private:
    void OnInitDialog();
    void initSlider(const char* slider, const char* field, int position);
    void OnOverlayItem(int item);

    std::array<QCheckBox*, 6> itemBoxes_{};
};

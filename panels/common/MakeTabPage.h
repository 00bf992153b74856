#pragma once
// The page builder of a tab: a page of type Page, child of the panel, on the panel's state.

#include "converters/models/ControlPanelState.h"

#include <QWidget>

template <typename Page>
QWidget* MakeTabPage(QWidget* panel, ControlPanelState& state) {
    return new Page(panel, state);
}

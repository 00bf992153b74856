#pragma once
// The model panels, one constant entry per model, keyed by the version number of the model
// table. A panel frees itself when it is closed (Qt::WA_DeleteOnClose): its owner only
// closes it.

#include "panels/models/ControlPanelState.h"

#include <QWidget>

#include <cstdint>
#include <span>

struct PanelEntry {
    uint16_t versionNumber;
    // The panel works on `state`, which outlives it.
    QWidget* (*create)(QWidget* parent, ControlPanelState& state);
};

std::span<const PanelEntry> PanelTable();

// Creates the panel of a converter's version number as a child of `parent`, working on
// `state`; null for a version number without a panel. The caller places and shows it.
QWidget* CreateModelPanel(uint16_t versionNum, QWidget* parent, ControlPanelState& state);

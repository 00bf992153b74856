#pragma once
// The model panels, one per model of the model table, keyed by its version number. A panel
// frees itself when it is closed (Qt::WA_DeleteOnClose): its owner only
// closes it.

#include "converters/models/ControlPanelState.h"

#include <QWidget>

#include <cstdint>
#include <span>

// Creates the panel of a converter's version number as a child of `parent`, working on
// `state`; null for a version number without a panel. The caller places and shows it.
QWidget* CreateModelPanel(uint16_t versionNum, QWidget* parent, ControlPanelState& state);

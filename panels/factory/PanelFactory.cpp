/*
 * Creates the panel for a converter's version number by searching a constant table of creation
 * functions.
 */
#include "panels/factory/PanelFactory.h"

#include "panels/kv4470/CMyKV4470.h"
#include "panels/kv6580/CMyKV6580.h"
#include "panels/kv6581/CMyKV6581.h"
#include "converters/models/ModelTable.h"

#include <array>

namespace {

struct PanelEntry {
    uint16_t versionNumber;
    // The panel works on `state`, which outlives it.
    QWidget* (*create)(QWidget* parent, ControlPanelState& state);
};

// Each lambda names QWidget* as its return type because a lambda returning the concrete class
// would not convert to the entry's function pointer. A new model needs its own entry here, or
// CreateModelPanel returns null for it.
constexpr std::array<PanelEntry, 3> kPanels{{
    {kModelKV4470, [](QWidget* parent, ControlPanelState& state) -> QWidget* { return new CMyKV4470(parent, state); }},
    {kModelKV6581, [](QWidget* parent, ControlPanelState& state) -> QWidget* { return new CMyKV6581(parent, state); }},
    {kModelKV6580, [](QWidget* parent, ControlPanelState& state) -> QWidget* { return new CMyKV6580(parent, state); }},
}};

}  // namespace

QWidget* CreateModelPanel(uint16_t versionNum, QWidget* parent, ControlPanelState& state) {
    for (const PanelEntry& entry : kPanels)
        if (entry.versionNumber == versionNum) return entry.create(parent, state);
    return nullptr;
}

#include "panels/factory/PanelFactory.h"

#include "panels/kv4470/CMyKV4470.h"
#include "panels/kv6580/CMyKV6580.h"
#include "panels/kv6581/CMyKV6581.h"
#include "panels/models/ModelTable.h"

#include <array>

namespace {

constexpr std::array<PanelEntry, 3> kPanels{{
    {kModelKV4470, [](QWidget* parent, ControlPanelState& state) -> QWidget* { return new CMyKV4470(parent, state); }},
    {kModelKV6581, [](QWidget* parent, ControlPanelState& state) -> QWidget* { return new CMyKV6581(parent, state); }},
    {kModelKV6580, [](QWidget* parent, ControlPanelState& state) -> QWidget* { return new CMyKV6580(parent, state); }},
}};

}  // namespace

std::span<const PanelEntry> PanelTable() { return kPanels; }

QWidget* CreateModelPanel(uint16_t versionNum, QWidget* parent, ControlPanelState& state) {
    for (const PanelEntry& entry : kPanels)
        if (entry.versionNumber == versionNum) return entry.create(parent, state);
    return nullptr;
}

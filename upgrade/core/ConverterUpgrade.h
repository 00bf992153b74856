#pragma once
// One converter's upgrade: its link, its state, its timing and the context that the
// connection, the version queries and the procedure work on. Nothing in it is shared with
// another converter's, so that several converters can be upgraded on threads of their own,
// each through an object of its own. Flashlane's window keeps one (UpgradeTool).

#include "platform/hid/HidBackend.h"
#include "upgrade/core/NoWindow.h"
#include "upgrade/core/ToolContext.h"

namespace flashlane {

class ConverterUpgrade {
public:
    // `window` shows the core's window texts; a program without a window passes none.
    ConverterUpgrade(platform::HidBackend& backend, UpgradeUi& window, UpgradeTiming timing = {});
    explicit ConverterUpgrade(platform::HidBackend& backend, UpgradeTiming timing = {});
    ConverterUpgrade(const ConverterUpgrade&) = delete;
    ConverterUpgrade& operator=(const ConverterUpgrade&) = delete;

    UpgradeLink& link() { return link_; }
    UpgradeState& state() { return state_; }
    ToolContext& context() { return context_; }

private:
    NoWindow noWindow_;
    UpgradeLink link_;
    UpgradeState state_;
    ToolContext context_;
};

}  // namespace flashlane

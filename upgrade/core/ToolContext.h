#pragma once
// What the connection, the version queries and the upgrade work on: the HID backend, the
// link, the window, the upgrade's state and the timing.

#include "platform/hid/HidBackend.h"
#include "upgrade/core/FirmwarePackage.h"
#include "upgrade/core/UpgradeLink.h"
#include "upgrade/core/UpgradeObserver.h"
#include "upgrade/core/UpgradeTiming.h"
#include "upgrade/core/UpgradeUi.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace flashlane {

// The window's share of the upgrade: the package header, the 8 record slots, the MCU's
// IAP mode flag (0 or 0xFF, set by the MCU version query) and the path copy.
struct UpgradeState {
    MergeFileInfo header{};
    std::array<SingleFileInfo, kRecordSlots> records{};
    uint8_t mcuIapMode = 0;
    std::string packagePath;
    // An upgrade is running: a button handler called meanwhile (from another thread) must
    // not start another exchange.
    std::atomic<bool> upgrading{false};
};

struct ToolContext {
    platform::HidBackend& backend;
    UpgradeLink& link;
    UpgradeUi& ui;
    UpgradeState& state;
    UpgradeTiming timing;
    // The device of connection `generation` is gone (a refused read or write; any thread):
    // set by UpgradeTool to its removal handling.
    std::function<void(uint64_t generation)> onLinkLost;
    // Three hooks for korventa, which the window leaves unset.
    // Told of every step and block of an upgrade.
    UpgradeObserver* observer = nullptr;
    // Asked before every report of an upgrade: true ends the upgrade there, as a step that
    // failed (the step's code).
    std::function<bool()> stopRequested;
    // After the MCU enter command: finds and opens the converter's loader, in place of the
    // fixed wait and the rescan that takes the first matching device. Returns whether it did.
    std::function<bool(ToolContext&)> findLoader;
};

}  // namespace flashlane

#pragma once
// What the connection, the version queries and the upgrade work on: the HID backend, the
// link, the window, the upgrade's state and the timing.

#include "platform/hid/HidBackend.h"
#include "upgrade/core/FirmwarePackage.h"
#include "upgrade/core/IdField.h"
#include "upgrade/core/UpgradeLink.h"
#include "upgrade/core/UpgradeObserver.h"
#include "upgrade/core/UpgradeOutcome.h"
#include "upgrade/core/UpgradeTiming.h"
#include "upgrade/core/UpgradeUi.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace flashlane {

// One converter's share of the upgrade: the package header, the 8 record slots, the MCU's
// IAP mode flag (0 or 0xFF, set by the MCU version query), the path copy, the last
// versions read and how the last upgrade ended.
struct UpgradeState {
    MergeFileInfo header{};
    std::array<SingleFileInfo, kRecordSlots> records{};
    uint8_t mcuIapMode = 0;
    std::string packagePath;
    // The last reading of each query (nullopt: no answer, or none since reset).
    std::optional<McuVersion> mcuVersion;
    std::optional<FpgaVersion> fpgaVersion;
    UpgradeOutcome outcome;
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
    // The window's hidden ID fields, checked (and normalised here) by every scan; unset in a
    // program that has none.
    std::optional<IdFieldTexts> idFields;
    // Three hooks for korventa, which the window leaves unset.
    // Told of the upgrade's events (steps, blocks, versions, its end).
    UpgradeObserver* observer = nullptr;
    // Asked before every report of an upgrade: true ends the upgrade there, as a step that
    // failed (the step's code).
    std::function<bool()> stopRequested;
    // After the MCU enter command: finds and opens the converter's loader, in place of the
    // fixed wait and the rescan that takes the first matching device. Returns whether it did.
    std::function<bool(ToolContext&)> findLoader;
    // The package, read once for several converters, in place of opening its path anew: every
    // converter is written the bytes that were checked.
    std::shared_ptr<const std::string> packageBytes;
};

}  // namespace flashlane

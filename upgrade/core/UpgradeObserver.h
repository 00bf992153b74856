#pragma once
// The upgrade's events, as values: each step as it is about to be sent, each data block as
// it is acknowledged, an image skipped, the versions read and how the upgrade ended. The
// window needs none of it (it has its own texts); korventa draws its progress from it.
// Called on the thread that runs the upgrade.

#include "upgrade/core/FirmwarePackage.h"
#include "upgrade/core/UpgradeOutcome.h"

#include <optional>

#include <cstdint>

namespace flashlane {

class UpgradeObserver {
public:
    virtual ~UpgradeObserver() = default;
    // An image's sequence begins (its record was just read).
    virtual void imageStarting(const SingleFileInfo& record) {}
    // A step's report is about to be sent: its command byte (0x11 and 0x41 for each block).
    virtual void stepStarting(uint8_t command) {}
    // A data block of `bytes` bytes was acknowledged.
    virtual void blockAcknowledged(int bytes) {}
    // The image is skipped without a report (FPGA images while the MCU is in its loader).
    virtual void imageSkipped(const SingleFileInfo& record) {}
    // A version query ran (nullopt: no answer).
    virtual void mcuVersionRead(const std::optional<McuVersion>& version) {}
    virtual void fpgaVersionRead(const std::optional<FpgaVersion>& version) {}
    // The upgrade has ended, the package closed.
    virtual void upgradeEnded(const UpgradeOutcome& outcome) {}
};

}  // namespace flashlane

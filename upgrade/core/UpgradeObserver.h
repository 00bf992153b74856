#pragma once
// What a program that shows more than the window's bar learns of a running upgrade: each
// step as it is about to be sent, each data block as it is acknowledged, an image skipped.
// The window needs none of it; korventa draws its progress line from it.

#include "upgrade/core/FirmwarePackage.h"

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
};

}  // namespace flashlane

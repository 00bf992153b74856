#pragma once
// The "Upgrade" button: every image of the package written into the converter, MCU and
// FPGA images each with their own step sequence, block by block, stop-and-wait.

#include "upgrade/core/FirmwarePackage.h"
#include "upgrade/core/OutcomeTexts.h"
#include "upgrade/core/ProgressTicker.h"
#include "upgrade/core/ToolContext.h"

#include <cstdint>
#include <string>

namespace flashlane {

// Error codes of a failed step: the failing step's command byte, or 0x00FF when the package
// cannot be opened a second time during an MCU image.
constexpr int kUpgradeOk = 0;
constexpr int kErrorReopenPackage = 0x00FF;

// True when the path's extension (from the last "." of its last component) begins with
// ".fpk", letter case kept.
bool HasPackageExtension(const std::string& path);

// Runs the whole upgrade of the package at `packagePath` (its bytes as given) on the
// calling thread: guards, package checks, version query, every image. Its end is a value
// (state.outcome, also told to the observer), which the window then shows in its words
// (the success message or the error text). The window runs it on a worker thread of its
// own. Does nothing unless connected with a write handle and transferBusy is not 1.
// Whatever way it ends, transferBusy is 0 and the package is closed afterwards.
void OnUpgrade(ToolContext& context, const std::string& packagePath);

// One image whose record was just read: the MCU or the FPGA sequence. Returns kUpgradeOk
// or the error code, with the cause of a failure in state.outcome; reads the image's data
// from `package`.
int UpgradeImage(ToolContext& context, PackageReader& package, const SingleFileInfo& record, ProgressTicker& ticker);

}  // namespace flashlane

#pragma once
// Flashlane's window words the version readings and the end of an upgrade: the version
// texts, the error text in the hidden log, the message boxes.

#include "upgrade/core/UpgradeOutcome.h"
#include "upgrade/core/UpgradeUi.h"

#include <optional>
#include <string>

namespace flashlane {

// "MCU current version:V2.3" ("...V0.%d" from the loader) or "Read MCU version error!".
std::string McuVersionText(const std::optional<McuVersion>& version);
// "FPGA current version:V2.3 " (with its trailing space) or "Read FPGA version error".
std::string FpgaVersionText(const std::optional<FpgaVersion>& version);

// "升级失败，错误代码：0x%04X"
std::string UpgradeErrorText(int code);
// "Invalid upgrade file: <reason>."
std::string RefusalText(const std::string& reason);

// The tool's own words for how the upgrade ended: the text of its message box or of the
// error it logs; empty when it says nothing (never started, a wrong extension).
std::string ToolMessage(const UpgradeOutcome& outcome);

// What the window shows when an upgrade has ended: the path field reset after a wrong
// extension, "Open file failed", the refusal in the log and in a box, the error text in
// the log, or the success box. Nothing when it never started.
void ShowOutcome(UpgradeUi& ui, const UpgradeOutcome& outcome);

}  // namespace flashlane

#pragma once
// The "Current MCU Ver" and "Current FPGA Ver" queries.

#include "upgrade/core/ToolContext.h"

#include <string>

namespace flashlane {

enum class QueryOrigin { Button, Upgrade };

// Does nothing unless connected with a write handle and (from the button) transferBusy is
// not 1. Otherwise sends 0x15 and shows "MCU current version:V%d.%d", "...V0.%d" in IAP
// mode (state.mcuIapMode = 0xFF), or "Read MCU version error!". Returns whether it ran.
bool QueryMcuVersion(ToolContext& context, QueryOrigin origin = QueryOrigin::Button);
// Same guards as the button variant; sends 0x46; "FPGA current version:V%d.%d " or
// "Read FPGA version error".
bool QueryFpgaVersion(ToolContext& context);

// The version texts for a reply (bytes 1 and 2 of the input report).
std::string McuVersionText(uint8_t byte1, uint8_t byte2);
std::string FpgaVersionText(uint8_t byte1);

}  // namespace flashlane

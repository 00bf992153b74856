#pragma once
// The "Current MCU Ver" and "Current FPGA Ver" queries.

#include "upgrade/core/ToolContext.h"

#include <string>

namespace flashlane {

enum class QueryOrigin { Button, Upgrade };

// Does nothing unless connected with a write handle and (from the button) transferBusy is
// not 1. Otherwise sends 0x15; the reading (nullopt without an answer) goes to
// state.mcuVersion, to the observer and, in the window's words, to the MCU version text.
// In IAP mode state.mcuIapMode becomes 0xFF; an answer outside it clears it. Returns
// whether it ran.
bool QueryMcuVersion(ToolContext& context, QueryOrigin origin = QueryOrigin::Button);
// Same guards as the button variant; sends 0x46; the reading to state.fpgaVersion, the
// observer and the FPGA version text.
bool QueryFpgaVersion(ToolContext& context);

// The version texts of the window for a reply (bytes 1 and 2 of the input report).
std::string McuVersionText(uint8_t byte1, uint8_t byte2);
std::string FpgaVersionText(uint8_t byte1);

}  // namespace flashlane

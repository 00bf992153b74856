#pragma once
// The "boot" device of --simulate: a converter that the upgrade tool can talk to.
//   boot[:OPTION]...   mcu=N fpga=N loader=N (version bytes, 23 shows as V2.3), iap (already
//   in its loader), as=VID:PID (how it comes back after the MCU enter command: 0483:5750,
//   2ee4:001a or 2ee4:001b), link=full|instant, late=MS, erase=MS, stall=MS,
//   restart=MS|never, back-port=PORT|none (where its loader comes back), denied, silent,
//   noreply=STEP, badmagic=STEP, unplug=STEP (STEP: a command byte in hex, with @N for one
//   block only, e.g. noreply=41@3).

#include "simulator/BootloaderDevice.h"

#include <optional>
#include <string>

namespace sim {

// Parses the options after "boot" (the text after the first ':', possibly empty).
std::optional<BootloaderSetup> ParseBootloaderOptions(const std::string& text, std::string& error);

// One device of the DEVICES list that must be a "boot" device: "boot[:OPTION]...".
std::optional<BootloaderSetup> ParseBootDevice(const std::string& text, std::string& error);

// The help lines for the boot device.
std::string BootloaderHelp();

}  // namespace sim

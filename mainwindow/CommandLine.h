#pragma once
// The control panel's command line: --help, --version, the simulation arguments, --trace and
// --replay. It takes
// no other words.

#include "simulator/Simulation.h"

#include <optional>
#include <string>
#include <vector>

struct ControlPanelOptions {
    bool help = false;
    bool version = false;
    sim::SimulationOptions simulation;
    std::string traceFile;   // --trace FILE (or --sim-log FILE)
    std::string replayFile;  // --replay FILE
};

// Arguments after the program name; Qt's own options (-platform, -style, ...) pass. Returns
// nullopt and sets `error` for an unknown option, a word that is no option, or a malformed
// simulation argument.
std::optional<ControlPanelOptions> ParseControlPanelArguments(const std::vector<std::string>& args, std::string& error);

std::string ControlPanelUsage(const std::string& program);

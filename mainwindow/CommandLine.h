#pragma once
// The control panel's command line: --help, --version and the simulation arguments. It takes
// no other words.

#include "simulator/Simulation.h"

#include <optional>
#include <string>
#include <vector>

struct ControlPanelOptions {
    bool help = false;
    bool version = false;
    sim::SimulationOptions simulation;
};

// Arguments after the program name; Qt's own options (-platform, -style, ...) pass. Returns
// nullopt and sets `error` for an unknown option, a word that is no option, or a malformed
// simulation argument.
std::optional<ControlPanelOptions> ParseControlPanelArguments(const std::vector<std::string>& args, std::string& error);

std::string ControlPanelUsage(const std::string& program);

#pragma once
// The control panel's command line: --help and the simulation arguments.

#include "simulator/Simulation.h"

#include <optional>
#include <string>
#include <vector>

struct ControlPanelOptions {
    bool help = false;
    sim::SimulationOptions simulation;
};

// Arguments after the program name. Unknown arguments are left to the framework.
// Returns nullopt and sets `error` when a simulation argument is malformed.
std::optional<ControlPanelOptions> ParseControlPanelArguments(const std::vector<std::string>& args, std::string& error);

std::string ControlPanelUsage(const std::string& program);

#pragma once
// The command line of the window program (after the registration switches and after Qt has
// taken its own options): the simulator options and an optional package to load.

#include "simulator/LoaderSimulation.h"

#include <optional>
#include <string>
#include <vector>

struct FlashlaneOptions {
    sim::LoaderSimulationOptions simulation;
    std::string packagePath;  // the first argument that is no option; empty when none
};

// `arguments` are those after the program name. Options the program does not know are
// passed over, as the standard command-line parse does. nullopt, with `error` set, when a
// simulator option is malformed. "--simulate" without devices means one boot converter.
std::optional<FlashlaneOptions> ParseFlashlaneOptions(const std::vector<std::string>& arguments, std::string& error);

bool WantsHelp(const std::vector<std::string>& arguments);
std::string FlashlaneHelp();

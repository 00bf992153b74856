#pragma once
// The command line of the window program (after the registration switches): --help,
// --version, the simulator options and the package to load.

#include "simulator/LoaderSimulation.h"

#include <optional>
#include <string>
#include <vector>

struct FlashlaneOptions {
    bool help = false;
    bool version = false;
    sim::LoaderSimulationOptions simulation;
    std::string traceFile;   // --trace FILE (or --sim-log FILE)
    std::string replayFile;  // --replay FILE
    // The one word that is no option, as the bytes given; empty when none.
    std::string packagePath;
};

// `arguments` are those after the program name; Qt's own options (-platform, -style, ...)
// pass, and so does a registration switch that is not last. nullopt, with `error` set,
// for an unknown option, a malformed simulator option, a second word, or a word beside
// --help or --version. "--simulate" without devices
// means one boot converter.
std::optional<FlashlaneOptions> ParseFlashlaneOptions(const std::vector<std::string>& arguments, std::string& error);

bool WantsHelp(const std::vector<std::string>& arguments);
std::string FlashlaneHelp();

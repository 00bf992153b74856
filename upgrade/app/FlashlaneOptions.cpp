#include "upgrade/app/FlashlaneOptions.h"

#include "platform/ProgramOptions.h"
#include "upgrade/app/ServerSwitch.h"

std::optional<FlashlaneOptions> ParseFlashlaneOptions(const std::vector<std::string>& arguments, std::string& error) {
    std::vector<std::string> withoutSwitches;
    for (const auto& argument : arguments)
        if (!IsServerSwitchWord(argument)) withoutSwitches.push_back(argument);
    const auto outer = platform::ParseProgramOptions(withoutSwitches, error);
    if (!outer) return std::nullopt;

    FlashlaneOptions options;
    options.help = outer->help;
    options.version = outer->version;
    if (!outer->words.empty()) {
        const std::string& first = outer->words.front();
        std::string ignored;
        // "--simulate boot": a device list where a package goes.
        if (outer->wordAfterSimulate == first && !first.ends_with(".fpk") &&
            sim::ParseLoaderSimulationArguments({"--simulate=" + first}, ignored)) {
            error = "unexpected argument '" + first + "' (devices follow --simulate after '=': --simulate=" + first + ")";
            return std::nullopt;
        }
        // One package: further words, or any word beside --help or --version, are a mistake
        // (several files come only from a drop, where the first counts).
        const bool endsAtOnce = outer->help || outer->version;
        if (endsAtOnce || outer->words.size() > 1) {
            error = "unexpected argument '" + outer->words[endsAtOnce ? 0 : 1] + "'";
            return std::nullopt;
        }
        options.packagePath = first;
    }
    auto simulation = sim::ParseLoaderSimulationArguments(outer->simulationArguments, error);
    if (!simulation) return std::nullopt;
    options.simulation = *simulation;
    options.traceFile = outer->traceFile;
    options.replayFile = outer->replayFile;
    return options;
}

// Compares whole words without parsing, so a request for help is found even when another argument
// is malformed.
bool WantsHelp(const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments)
        if (argument == "--help" || argument == "-h") return true;
    return false;
}

std::string FlashlaneHelp() {
    return "Usage: flashlane [OPTION]... [PACKAGE]\n"
           "Flashlane, the firmware upgrade tool: connects to a converter, shows its MCU and\n"
           "FPGA versions and writes a firmware package (.fpk) into it.\n"
           "\n"
           "  PACKAGE               Put this package's path into the window.\n"
           "  -RegServer, /RegServer\n"
           "                        Register Flashlane with the desktop of this user (menu\n"
           "                        entry, icon, the .fpk file type) and end.\n"
           "  -UnregServer, /UnregServer\n"
           "                        Remove that registration and end. Either switch counts\n"
           "                        only as the last thing on the command line (any letter\n"
           "                        case).\n"
           "  -h, --help            Show this help and end.\n"
           "  --version             Show the version and end.\n"
           "\n"
           "Demo and test mode. For Flashlane, --simulate without DEVICES is one \"boot\"\n"
           "converter, the simulated device that speaks the upgrade protocol:\n" +
           sim::LoaderSimulationHelp();
}

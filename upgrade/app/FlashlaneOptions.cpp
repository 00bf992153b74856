#include "upgrade/app/FlashlaneOptions.h"

std::optional<FlashlaneOptions> ParseFlashlaneOptions(const std::vector<std::string>& arguments, std::string& error) {
    FlashlaneOptions options;
    auto simulation = sim::ParseLoaderSimulationArguments(arguments, error);
    if (!simulation) return std::nullopt;
    options.simulation = *simulation;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--sim-log") {
            ++i;  // its file name is no package
            continue;
        }
        if (argument.empty() || argument[0] == '-') continue;
        if (options.packagePath.empty()) options.packagePath = argument;
    }
    return options;
}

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
           "\n"
           "Demo and test mode. For Flashlane, --simulate without DEVICES is one \"boot\"\n"
           "converter, the simulated device that speaks the upgrade protocol:\n" +
           sim::LoaderSimulationHelp();
}

/*
 * Builds a simulated set of loader devices from command-line arguments. Parsing yields a list of
 * setups, and the constructor plugs one device for each in list order before it adds the foreign
 * interfaces. Devices added later through addBootloader come after both.
 */
#include "simulator/LoaderSimulation.h"

#include "simulator/BootloaderOptions.h"

namespace sim {

std::optional<LoaderSimulationOptions> ParseLoaderSimulationArguments(const std::vector<std::string>& args,
                                                                     std::string& error) {
    auto options = ReadSimulationOptions<LoaderSimulationOptions>(args, error, ParseBootDevice);
    // A bare --simulate gets one setup with default values; without the option the list is left as
    // parsed.
    if (options && options->enabled && options->devices.empty()) options->devices.emplace_back();
    return options;
}

std::string LoaderSimulationHelp() {
    return "  --simulate[=DEVICES]  Use simulated converters instead of the USB devices.\n"
           "                        DEVICES is a comma-separated list of boot[:OPTION]...\n"
           "                        (default: one boot device).\n" +
           BootloaderHelp() + SimulationLogHelp();
}

LoaderSimulation::LoaderSimulation(const LoaderSimulationOptions& options) : SimulatedHid(options.logFile) {
    plugLoadersAndForeign(options.devices);
}

void LoaderSimulation::plugLoadersAndForeign(const std::vector<BootloaderSetup>& loaders) {
    for (const auto& setup : loaders) addBootloader(setup);
    addForeignInterfaces(loaders.empty());
}

std::shared_ptr<BootloaderDevice> LoaderSimulation::addBootloader(const BootloaderSetup& setup) {
    auto device = BootloaderDevice::Plug(backend_, setup, takeInstance());
    // The list shares ownership with the returned pointer, so the device stays alive if the caller
    // drops it.
    bootloaders_.push_back(device);
    return device;
}

}  // namespace sim

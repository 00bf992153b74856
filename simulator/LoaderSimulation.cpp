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
    std::vector<std::string> given;
    for (const auto& setup : options.devices)
        if (!setup.usbPort.empty()) given.push_back(setup.usbPort);
    plugLoadersAndForeign(options.devices, given);
}

void LoaderSimulation::plugLoadersAndForeign(const std::vector<BootloaderSetup>& loaders,
                                             const std::vector<std::string>& reservedPorts) {
    for (const auto& setup : loaders) plugBootloader(setup, reservedPorts);
    addForeignInterfaces(loaders.empty());
}

std::shared_ptr<BootloaderDevice> LoaderSimulation::addBootloader(const BootloaderSetup& setup) {
    return plugBootloader(setup, {});
}

std::shared_ptr<BootloaderDevice> LoaderSimulation::plugBootloader(const BootloaderSetup& setup,
                                                                  const std::vector<std::string>& reservedPorts) {
    BootloaderSetup placed = setup;
    placed.usbPort = takePort(setup.usbPort, reservedPorts);
    auto device = BootloaderDevice::Plug(backend_, placed, takeInstance());
    bootloaders_.push_back(device);
    return device;
}

}  // namespace sim

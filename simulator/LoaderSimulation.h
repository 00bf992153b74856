#pragma once
// The upgrade tool's simulated interfaces: converters with their IAP loader ("boot" devices)
// and the HID devices that are no converters. Knows nothing of the converter models.

#include "simulator/BootloaderDevice.h"
#include "simulator/SimulatedHid.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct LoaderSimulationOptions {
    bool enabled = false;
    std::vector<BootloaderSetup> devices;
    std::string logFile;
    std::string stateDir;  // not kept: the loaders start afresh
};

// The upgrade tool's "--simulate[=DEVICES]" and "--sim-log FILE": every device is a "boot"
// device, and --simulate without devices is one of them.
std::optional<LoaderSimulationOptions> ParseLoaderSimulationArguments(const std::vector<std::string>& args,
                                                                     std::string& error);
// The --help text for the two arguments.
std::string LoaderSimulationHelp();

class LoaderSimulation : public SimulatedHid {
public:
    LoaderSimulation() = default;
    // Plugs the loaders of the options, then the foreign interfaces.
    explicit LoaderSimulation(const LoaderSimulationOptions& options);

    // Plugs a converter with its IAP loader at the end of the enumeration order.
    std::shared_ptr<BootloaderDevice> addBootloader(const BootloaderSetup& setup = {});
    const std::vector<std::shared_ptr<BootloaderDevice>>& bootloaders() const { return bootloaders_; }

protected:
    explicit LoaderSimulation(const std::string& logFile) : SimulatedHid(logFile) {}
    // The loaders first (the upgrade tool takes the first matching interface), then the
    // foreign interfaces.
    // Devices without a port of their own get the next by position that `reservedPorts`
    // (the ports the options give the devices plugged later) leaves free.
    void plugLoadersAndForeign(const std::vector<BootloaderSetup>& loaders,
                               const std::vector<std::string>& reservedPorts = {});

private:
    std::shared_ptr<BootloaderDevice> plugBootloader(const BootloaderSetup& setup,
                                                     const std::vector<std::string>& reservedPorts);

    std::vector<std::shared_ptr<BootloaderDevice>> bootloaders_;
};

}  // namespace sim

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
    void plugLoadersAndForeign(const std::vector<BootloaderSetup>& loaders);

private:
    std::vector<std::shared_ptr<BootloaderDevice>> bootloaders_;
};

}  // namespace sim

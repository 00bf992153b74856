#pragma once
// A set of simulated HID interfaces: converters as the command line or a test asks for
// them, and other HID devices that discovery must pass over.

#include "platform/hid/SimulatedBackend.h"
#include "simulator/BootloaderDevice.h"
#include "simulator/ConverterDevice.h"
#include "simulator/LinkTiming.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct DeviceSetup {
    std::string model;  // "kv4470", "kv6581", "kv6580"
    std::optional<std::pair<uint8_t, uint8_t>> firmware;
    std::optional<uint8_t> input;  // the input format code; unset: a 1080p60 signal
    std::optional<std::string> name;  // the bytes the device holds (the programs' code page)
    bool pcControl = true;
    LinkTiming link;  // what the USB link adds to every report
    bool permissionDenied = false;  // the interface refuses to be opened
    ConverterFaults faults;
    std::optional<BootloaderSetup> boot;  // model "boot": a converter for the upgrade tool
    // KV6581 only: the format codes detected at its HDMI and AV inputs.
    std::optional<uint8_t> hdmiInput;
    std::optional<uint8_t> avInput;
};

struct SimulationOptions {
    bool enabled = false;
    std::vector<DeviceSetup> devices;
    std::string logFile;
};

// Reads "--simulate[=DEVICES]" and "--sim-log FILE" (or "--sim-log=FILE"); other arguments are
// left alone. Returns nullopt and sets `error` when a simulation argument is malformed.
std::optional<SimulationOptions> ParseSimulationArguments(const std::vector<std::string>& args, std::string& error);
// One device; the DEVICES list of --simulate is a comma-separated list of these.
std::optional<DeviceSetup> ParseDeviceSetup(const std::string& text, std::string& error);

// The --help text for the two arguments.
std::string SimulationHelp();

class Simulation {
public:
    Simulation();
    // Plugs the devices of the options (one of each model when it names none) and the
    // foreign interfaces, and starts the report log when asked.
    explicit Simulation(const SimulationOptions& options);

    platform::SimulatedBackend& backend() { return *backend_; }
    std::shared_ptr<platform::SimulatedBackend> sharedBackend() { return backend_; }

    // Plugs a converter at the end of the enumeration order.
    std::shared_ptr<ConverterDevice> addConverter(const DeviceSetup& setup);
    template <typename Device>
    std::shared_ptr<Device> add(const DeviceSetup& setup = {}) {
        DeviceSetup withModel = setup;
        withModel.model = ModelName(Device().model());
        return std::static_pointer_cast<Device>(addConverter(withModel));
    }
    // Plugs a converter with its IAP loader at the end of the enumeration order.
    std::shared_ptr<BootloaderDevice> addBootloader(const BootloaderSetup& setup = {});
    const std::vector<std::shared_ptr<BootloaderDevice>>& bootloaders() const { return bootloaders_; }

    // HID interfaces that are no converters: another vendor, IDs of 0 and, unless left out,
    // one with the converters' IDs but version number 4. The upgrade tool does not look at
    // the version number, so that one is left out where a converter with its loader is: it
    // would be taken for the converter when the converter comes back after its restart.
    void addForeignInterfaces(bool withUnknownModel = true);

    const std::vector<std::shared_ptr<ConverterDevice>>& converters() const { return converters_; }

    static std::string ModelName(uint16_t model);
    // The input format code of a 1080p60 signal in the model's codes: what a converter sees
    // unless its setup says otherwise.
    static uint8_t DefaultInputFormat(uint16_t model);
    // An interface path in the form the HID class reports on Windows.
    static std::string InterfacePath(uint16_t vid, uint16_t pid, uint32_t instance);

private:
    std::shared_ptr<platform::SimulatedBackend> backend_;
    std::vector<std::shared_ptr<ConverterDevice>> converters_;
    std::vector<std::shared_ptr<BootloaderDevice>> bootloaders_;
    uint32_t nextInstance_ = 0x2A6C0001;
};

}  // namespace sim

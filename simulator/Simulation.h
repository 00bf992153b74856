#pragma once
// The control panel's simulated HID interfaces: converters of each model as the command line
// or a test asks for them, converters with their IAP loader, and other HID devices that
// discovery must pass over.

#include "simulator/ConverterDevice.h"
#include "simulator/LoaderSimulation.h"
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
    bool signal = true;            // false: nothing at the input (signal=off)
    std::optional<std::string> name;  // the bytes the device holds (the programs' code page)
    bool pcControl = true;
    LinkTiming link;  // what the USB link adds to every report
    bool permissionDenied = false;  // the interface refuses to be opened
    ConverterFaults faults;
    std::optional<BootloaderSetup> boot;  // model "boot": a converter for the upgrade tool
    // A model's converter: its IAP side (versions, faults of the upgrade's steps); it takes
    // the converter's link timing.
    BootloaderSetup loader;
    // The USB port it hangs on ("1-1.3"); empty: the next port by position ("1-1", "1-2", ...).
    std::string usbPort;
    // KV6581 only: the format codes detected at its HDMI and AV inputs.
    std::optional<uint8_t> hdmiInput;
    std::optional<uint8_t> avInput;
};

struct SimulationOptions {
    bool enabled = false;
    std::vector<DeviceSetup> devices;
    std::string logFile;
    // Each converter's settings, name, custom slots and input format are read from this
    // directory when it is plugged and written back whenever they change; empty: none kept.
    std::string stateDir;
};

// Reads "--simulate[=DEVICES]" and "--sim-log FILE" (or "--sim-log=FILE"); other arguments are
// left alone. Returns nullopt and sets `error` when a simulation argument is malformed.
std::optional<SimulationOptions> ParseSimulationArguments(const std::vector<std::string>& args, std::string& error);
// One device; the DEVICES list of --simulate is a comma-separated list of these.
std::optional<DeviceSetup> ParseDeviceSetup(const std::string& text, std::string& error);

// The --help text for the two arguments.
std::string SimulationHelp();

class Simulation : public LoaderSimulation {
public:
    Simulation();
    // Plugs the devices of the options (one of each model when it names none) and the
    // foreign interfaces, and starts the report log when asked.
    explicit Simulation(const SimulationOptions& options);

    // Plugs a converter at the end of the enumeration order.
    std::shared_ptr<ConverterDevice> addConverter(const DeviceSetup& setup) { return addConverter(setup, {}); }
    template <typename Device>
    std::shared_ptr<Device> add(const DeviceSetup& setup = {}) {
        DeviceSetup withModel = setup;
        withModel.model = ModelName(Device().model());
        return std::static_pointer_cast<Device>(addConverter(withModel));
    }
    const std::vector<std::shared_ptr<ConverterDevice>>& converters() const { return converters_; }

    static std::string ModelName(uint16_t model);
    // The input format code of a 1080p60 signal in the model's codes: what a converter sees
    // unless its setup says otherwise.
    static uint8_t DefaultInputFormat(uint16_t model);
    // The code the model reports when nothing is connected to its input.
    static uint8_t NoSignalInputFormat(uint16_t model);
private:
    std::shared_ptr<ConverterDevice> addConverter(const DeviceSetup& setup, const std::vector<std::string>& reservedPorts);

    std::vector<std::shared_ptr<ConverterDevice>> converters_;
    std::string stateDir_;
};

}  // namespace sim

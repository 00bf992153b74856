#pragma once
// What every simulated set of HID interfaces shares: the backend the programs talk to, the
// report log, the interface paths, the HID devices that are no converters, and the reading of
// "--simulate[=DEVICES]" and "--sim-log FILE" up to the device texts, which each set reads
// itself (the converters or the IAP loader).

#include "platform/hid/SimulatedBackend.h"
#include "platform/hid/TracingBackend.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

struct SimulationArguments {
    bool enabled = false;
    std::vector<std::string> devices;  // the DEVICES list of --simulate, split at ','
    std::string logFile;
    std::string stateDir;  // --sim-state DIR: where the converters keep their state between runs
};

// Reads "--simulate[=DEVICES]", "--sim-log FILE" and "--sim-state DIR" (or "--sim-log=FILE",
// "--sim-state=DIR"); other arguments are left alone. Returns nullopt and sets `error` when
// --sim-log has no file name or --sim-state no directory.
std::optional<SimulationArguments> ReadSimulationArguments(const std::vector<std::string>& args, std::string& error);

// The options of one set of interfaces: the arguments, with each device text read by
// `parseDevice(text, error)` into the set's `Options::devices` (a setup, or nullopt with
// `error` set). Returns nullopt at the first malformed argument or device.
template <typename Options, typename ParseDevice>
std::optional<Options> ReadSimulationOptions(const std::vector<std::string>& args, std::string& error,
                                             ParseDevice parseDevice) {
    const auto arguments = ReadSimulationArguments(args, error);
    if (!arguments) return std::nullopt;
    Options options;
    options.enabled = arguments->enabled;
    options.logFile = arguments->logFile;
    options.stateDir = arguments->stateDir;
    for (const auto& text : arguments->devices) {
        auto setup = parseDevice(text, error);
        if (!setup) return std::nullopt;
        options.devices.push_back(std::move(*setup));
    }
    return options;
}

// The --help lines for --trace, --replay and --sim-log.
std::string SimulationLogHelp();

class SimulatedHid {
public:
    SimulatedHid();
    // Traces every report in and out (platform::ReportTrace) to the file when one is named.
    explicit SimulatedHid(const std::string& logFile);

    // The interfaces themselves: plug, unplug, open without the trace.
    platform::SimulatedBackend& backend() { return *backend_; }
    // What a program talks to: the interfaces (through the front a set puts before them) through
    // the trace when a file was named.
    platform::HidBackend& hid() { return traced_ ? static_cast<platform::HidBackend&>(*traced_) : front(); }
    std::shared_ptr<platform::SimulatedBackend> sharedBackend() { return backend_; }

    // HID interfaces that are no converters: another vendor, IDs of 0 and, unless left out,
    // one with the converters' IDs but version number 4. The upgrade tool does not look at
    // the version number, so that one is left out where a converter with its loader is: it
    // would be taken for the converter when the converter comes back after its restart.
    void addForeignInterfaces(bool withUnknownModel = true);

    // An interface path in the form the HID class reports on Windows.
    static std::string InterfacePath(uint16_t vid, uint16_t pid, uint32_t instance);

    // Whether `text` names a USB port as sysfs does: bus, '-', then hub ports joined by '.'
    // ("1-1", "1-1.3", "3-2.4.1").
    static bool IsUsbPort(const std::string& text);

protected:
    // The instance number of the next interface plugged.
    uint32_t takeInstance();
    // The USB port of the next device plugged: `given`, or else the next port of bus 1 by
    // position ("1-1", "1-2", ...) that no device has and `reserved` does not name.
    std::string takePort(const std::string& given, const std::vector<std::string>& reserved = {});
    // Puts `front` between the interfaces and the trace: what hid() talks to from now on.
    void putInFront(std::unique_ptr<platform::HidBackend> front);

    std::shared_ptr<platform::SimulatedBackend> backend_;

private:
    platform::HidBackend& front() { return front_ ? *front_ : *backend_; }

    std::unique_ptr<platform::HidBackend> front_;
    std::shared_ptr<platform::ReportTrace> trace_;
    std::unique_ptr<platform::TracingBackend> traced_;
    uint32_t nextInstance_ = 0x2A6C0001;
    std::vector<std::string> ports_;  // the ports given out, in order
};

}  // namespace sim

/*
 * Reads the simulation's options from the command line and builds the simulated side of the HID
 * layer. SimulatedHid owns the backend that devices are plugged into, can put another backend in
 * front of it, and wraps whichever is in front in a trace when a log file is open. Ports and
 * instance numbers come from state kept in the object, so interfaces added one after the other get
 * different ones.
 */
#include "simulator/SimulatedHid.h"

#include "simulator/OptionText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace sim {

namespace {

// An interface that answers nothing: the foreign HID devices.
class QuietDevice : public platform::SimulatedDevice {
public:
    std::vector<Reply> onOutputReport(std::span<const uint8_t>) override { return {}; }
};

}  // namespace

// Arguments it does not know are passed over without an error, so other options may stand in the
// same list. Each --simulate=LIST adds to the devices, while a later --sim-log or --sim-state
// replaces the earlier one.
std::optional<SimulationArguments> ReadSimulationArguments(const std::vector<std::string>& args, std::string& error) {
    SimulationArguments arguments;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--simulate" || arg.rfind("--simulate=", 0) == 0) {
            arguments.enabled = true;
            if (arg == "--simulate") continue;
            // 11 is the length of "--simulate=", so "--simulate=a,b" adds "a" and "b".
            for (const auto& device : SplitText(arg.substr(11), ',')) arguments.devices.push_back(device);
        } else if (arg == "--sim-log") {
            if (i + 1 >= args.size()) {
                error = "--sim-log needs a file name";
                return std::nullopt;
            }
            arguments.logFile = args[++i];
        } else if (arg.rfind("--sim-log=", 0) == 0) {
            arguments.logFile = arg.substr(10);
        } else if (arg == "--sim-state" || arg.rfind("--sim-state=", 0) == 0) {
            // A missing next argument, an empty one and a bare "--sim-state=" all end as an empty
            // string, so one check below covers them.
            arguments.stateDir = arg == "--sim-state" ? (i + 1 < args.size() ? args[++i] : "") : arg.substr(12);
            if (arguments.stateDir.empty()) {
                error = "--sim-state needs a directory";
                return std::nullopt;
            }
        }
    }
    return arguments;
}

std::string SimulationLogHelp() {
    return "  --trace FILE          Write every report in and out to FILE, real or\n"
           "                        simulated: one line each with the seconds since the\n"
           "                        start, the direction (OUT, IN; DEV names a device,\n"
           "                        GONE says it went), the device path and the bytes in\n"
           "                        hex.\n"
           "  --replay FILE         Simulate the devices of a trace: each answers an OUT\n"
           "                        report of the trace with the IN reports that followed\n"
           "                        it there, and nothing else, and comes and goes where the\n"
           "                        trace says; the OUT reports left without an answer are\n"
           "                        listed at the end.\n"
           "  --sim-log FILE        The same as --trace FILE, for a simulated run.\n";
}

SimulatedHid::SimulatedHid() : backend_(std::make_shared<platform::SimulatedBackend>()) {}

// A log file that cannot be opened does not stop the simulation: the reason goes to standard error
// and the run continues untraced.
SimulatedHid::SimulatedHid(const std::string& logFile) : SimulatedHid() {
    if (logFile.empty()) return;
    std::string error;
    trace_ = platform::ReportTrace::Open(logFile, error);
    if (trace_)
        traced_ = std::make_unique<platform::TracingBackend>(*backend_, trace_);
    else
        std::fprintf(stderr, "%s\n", error.c_str());
}

// The old tracing backend was built on what it wraps, so it goes before that is replaced. The new
// one writes to the same open trace.
void SimulatedHid::putInFront(std::unique_ptr<platform::HidBackend> front) {
    traced_.reset();
    front_ = std::move(front);
    if (trace_) traced_ = std::make_unique<platform::TracingBackend>(*front_, trace_);
}

// Has the shape of a Windows HID interface path, with the IDs as four lowercase hex digits. The
// instance tells two interfaces with the same IDs apart.
std::string SimulatedHid::InterfacePath(uint16_t vid, uint16_t pid, uint32_t instance) {
    char path[160];
    std::snprintf(path, sizeof path, "\\\\?\\hid#vid_%04x&pid_%04x#7&%x&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}",
                  vid, pid, instance);
    return path;
}

// Takes a bus number, a dash and a chain of ports, such as "1-2.3", each number one to three
// digits long. "1-", "-2", "1-2." and "1234-1" are refused.
bool SimulatedHid::IsUsbPort(const std::string& text) {
    const auto dash = text.find('-');
    if (dash == std::string::npos) return false;
    const auto digits = [](const std::string& part) {
        return !part.empty() && part.size() <= 3 &&
               std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    if (!digits(text.substr(0, dash))) return false;
    const auto hubs = SplitText(text.substr(dash + 1), '.');
    // A USB chain is at most seven tiers deep.
    return !hubs.empty() && hubs.size() <= 7 && std::all_of(hubs.begin(), hubs.end(), digits) &&
           text.back() != '.';
}

// A given port is recorded as it is; only an empty one makes the search below run. Reserved ports
// are avoided but not recorded.
std::string SimulatedHid::takePort(const std::string& given, const std::vector<std::string>& reserved) {
    std::string port = given;
    const auto taken = [&](const std::string& p) {
        return std::find(ports_.begin(), ports_.end(), p) != ports_.end() ||
               std::find(reserved.begin(), reserved.end(), p) != reserved.end();
    };
    // Starts past the number of ports handed out, not at the first gap: with "1-1" and "1-3"
    // recorded it tries "1-3", finds it taken and settles on "1-4".
    for (size_t position = ports_.size() + 1; port.empty(); ++position)
        if (!taken("1-" + std::to_string(position))) port = "1-" + std::to_string(position);
    ports_.push_back(port);
    return port;
}

// Hands out the current number and moves on, so that the next interface path differs even for
// equal IDs.
uint32_t SimulatedHid::takeInstance() {
    const uint32_t instance = nextInstance_;
    nextInstance_ += 0x1111;
    return instance;
}

void SimulatedHid::addForeignInterfaces(bool withUnknownModel) {
    const struct {
        uint16_t vid, pid, version;
    } foreign[] = {
        {0x046D, 0xC077, 0x7200},  // a mouse
        {0x0483, 0x5750, 4},       // right IDs, no converter model
        {0x0000, 0x0000, 1},       // IDs of 0
    };
    int position = 0;
    for (const auto& f : foreign) {
        // The version picks out the second row. Skipping it before a position and an instance are
        // taken leaves no gap: the other two get "2-1" and "2-2".
        if (f.version == 4 && !withUnknownModel) continue;
        platform::HidInterfaceInfo info;
        info.usbPort = "2-" + std::to_string(++position);  // a bus of their own
        info.vendorId = f.vid;
        info.productId = f.pid;
        info.versionNumber = f.version;
        info.interfacePath = InterfacePath(f.vid, f.pid, takeInstance());
        backend_->plug(info, std::make_shared<QuietDevice>());
    }
}

}  // namespace sim

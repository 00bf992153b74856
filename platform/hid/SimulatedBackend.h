#pragma once
// HID interfaces served in-process: the device side is a SimulatedDevice (the converter
// simulator provides them). Used by the tests and by the programs' demo mode.

#include "platform/hid/HidBackend.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class SimulatedDevice {
public:
    struct Reply {
        std::vector<uint8_t> bytes;  // byte 0 is the report ID
        std::chrono::milliseconds delay{0};
    };
    virtual ~SimulatedDevice() = default;
    // Input report length from the device's capabilities, report ID included; nullopt
    // when the device has none.
    virtual std::optional<int> inputReportLength() const { return 65; }
    // How long a write of an output report stays in the "kernel" before the device gets it.
    virtual std::chrono::milliseconds writeStall() const { return std::chrono::milliseconds(0); }
    // One output report written to the interface; returns what the device sends back.
    // Called on the thread that writes (the caller's when the stall is shorter than the write's
    // time limit, else the handle's writer thread), without any backend lock held: the device
    // may plug or unplug interfaces.
    virtual std::vector<Reply> onOutputReport(std::span<const uint8_t> report) = 0;
};

class SimulatedBackend : public HidBackend {
public:
    SimulatedBackend();
    ~SimulatedBackend() override;

    // Adds an interface at the end of the enumeration order. The info's path is used as
    // given; when it is empty the interface gets a node of its own ("/dev/hidraw0", ...).
    // An empty interface path is taken to be the path. Returns the path.
    std::string plug(HidInterfaceInfo info, std::shared_ptr<SimulatedDevice> device,
                     bool permissionDenied = false);
    // Removes an interface: it leaves the enumeration, its open handles fail and removal
    // notices go out. Unknown paths are ignored.
    void unplug(const std::string& path);
    bool isPlugged(const std::string& path) const;

    std::optional<std::vector<HidInterfaceInfo>> enumerate() override;
    OpenResult open(const std::string& path, HidAccess access) override;
    std::unique_ptr<Subscription> watchRemovals(
        std::function<void(const std::string& path)> onRemoved) override;

    // Makes enumerate() fail (the set of interfaces cannot be obtained).
    void setEnumerationFails(bool fails);

    struct Interface;  // shared with the handles
    struct Watchers;

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Interface>> interfaces_;
    std::shared_ptr<Watchers> watchers_;
    bool enumerationFails_ = false;
    int nextNode_ = 0;
};

}  // namespace platform

#pragma once
// The HID backend that users run: hidapi over Linux hidraw. sysfs supplies what tells two
// converters apart (the kernel's HID device number and the USB port) and the report
// descriptors; libudev supplies the removal notices.

#include "platform/hid/HidBackend.h"
#include "platform/hid/WriterThreads.h"

#include <atomic>
#include <memory>

namespace platform {

class HidapiBackend : public HidBackend {
public:
    // `sysfsRoot` is where sysfs is mounted ("/sys"; tests give a tree of their own). hidapi is
    // initialised once per process, on the first enumeration or opening.
    explicit HidapiBackend(std::string sysfsRoot = "/sys");
    // Waits for the writer threads of handles closed during a stuck write: a stuck hidraw write
    // ends within the kernel's USB time limit, and nothing of a handle may run after this.
    ~HidapiBackend() override;

    // nullopt when hidapi cannot be initialised (said once on standard error), fails to list,
    // or finds nothing because sysfs is not there to list from. An interface without a USB
    // interface above it keeps its node as its identity; one whose sysfs entry cannot be read
    // at all is said once on standard error (its USB port is unknown, not absent).
    std::optional<std::vector<HidInterfaceInfo>> enumerate() override;
    // Refuses (before opening it) an interface whose input reports are too short for a reply.
    OpenResult open(const std::string& path, HidAccess access) override;
    std::unique_ptr<Subscription> watchRemovals(std::function<void(const std::string& path)> onRemoved) override;

private:
    std::string sysfsRoot_;
    std::shared_ptr<WriterThreads> lingering_;
    std::atomic<bool> portUnknownSaid_{false};
    std::atomic<bool> initFailureSaid_{false};
};

// The identifying text of a hidraw node in interface-path form:
// "\\?\hid#vid_VVVV&pid_PPPP#hidraw&<HID device number, hex>&0&0000#{<USB interface>}".
// `hidDeviceName` is the kernel's HID device ("0003:0483:5750.0007"), `usbInterface` the
// USB interface it hangs on ("1-2:1.0"). When either is empty the node stands for itself:
// its number as the instance and its path as the tail ("...#hidraw&7&0&0000#{/dev/hidraw7}").
std::string HidrawInterfacePath(const std::string& path, uint16_t vid, uint16_t pid, const std::string& hidDeviceName,
                                const std::string& usbInterface);
// The USB port of a USB interface: "1-1.3:1.0" -> "1-1.3"; empty for an empty interface.
std::string UsbPortOfInterface(const std::string& usbInterface);

}  // namespace platform

#pragma once
// The HID backend that users run: hidapi over Linux hidraw. sysfs supplies what tells two
// converters apart (the kernel's HID device number and the USB port) and the report
// descriptors; libudev supplies the removal notices.

#include "platform/hid/HidBackend.h"

namespace platform {

class HidapiBackend : public HidBackend {
public:
    // `sysfsRoot` is where sysfs is mounted ("/sys"; tests give a tree of their own).
    explicit HidapiBackend(std::string sysfsRoot = "/sys");
    ~HidapiBackend() override;

    std::optional<std::vector<HidInterfaceInfo>> enumerate() override;
    OpenResult open(const std::string& path, HidAccess access) override;
    std::unique_ptr<Subscription> watchRemovals(std::function<void(const std::string& path)> onRemoved) override;

private:
    std::string sysfsRoot_;
};

// The identifying text of a hidraw node in interface-path form:
// "\\?\hid#vid_VVVV&pid_PPPP#hidraw&<HID device number, hex>&0&0000#{<USB interface>}".
// `hidDeviceName` is the kernel's HID device ("0003:0483:5750.0007"), `usbInterface` the
// USB interface it hangs on ("1-2:1.0"). Falls back to `path` when either is empty.
std::string HidrawInterfacePath(const std::string& path, uint16_t vid, uint16_t pid, const std::string& hidDeviceName,
                                const std::string& usbInterface);

}  // namespace platform

#pragma once
// A throw-away sysfs tree and /dev directory in a temporary directory, shaped as the kernel
// lays out a USB HID interface with its hidraw node:
//   devices/.../1-2/1-2:1.0/0003:0483:5750.0007/hidraw/hidraw3, with class/hidraw/hidraw3
// linking to it, "subsystem" links and "uevent" files on the way up, and the HID device's
// report_descriptor.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fakehid {

class FakeSysfs {
public:
    FakeSysfs();
    ~FakeSysfs();
    FakeSysfs(const FakeSysfs&) = delete;
    FakeSysfs& operator=(const FakeSysfs&) = delete;

    std::string root() const { return (dir_ / "sys").string(); }

    // Adds hidraw node `node` ("hidraw3") of HID device `hidDevice` ("0003:0483:5750.0007")
    // on USB interface `usbInterface` ("1-2:1.0"; empty: on another bus, no USB above it); an
    // empty descriptor leaves the file out.
    // Returns the node's path under the temporary /dev.
    std::string addHidraw(const std::string& node, const std::string& hidDevice, const std::string& usbInterface,
                          const std::vector<uint8_t>& descriptor);

    // Makes the sysfs entry of `node` lead nowhere, as when its parents cannot be read.
    void breakNode(const std::string& node);

private:
    std::filesystem::path dir_;
};

}  // namespace fakehid

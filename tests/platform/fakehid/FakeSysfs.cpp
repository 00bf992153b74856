/*
 * Builds a temporary directory with a sysfs-like tree under "sys" and device nodes under "dev",
 * and removes it on destruction. addHidraw creates the directories from the USB device down to the
 * node and links them together; breakNode later redirects a node's class link.
 */
#include "tests/platform/fakehid/FakeSysfs.h"

#include <fstream>
#include <stdexcept>
#include <stdlib.h>

namespace fakehid {

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// A device directory: its subsystem link and uevent file, as every device in sysfs has.
void MakeDevice(const fs::path& dir, const fs::path& subsystem, const std::string& uevent) {
    fs::create_directories(dir);
    fs::create_directories(subsystem);
    // Throws if the link exists, so a directory may pass through here only once.
    fs::create_directory_symlink(subsystem, dir / "subsystem");
    WriteFile(dir / "uevent", uevent);
}

}  // namespace

FakeSysfs::FakeSysfs() {
    std::string pattern = (fs::temp_directory_path() / "fakesysfs-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable string.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    dir_ = pattern;
    fs::create_directories(dir_ / "sys" / "class" / "hidraw");
    fs::create_directories(dir_ / "dev");
}

FakeSysfs::~FakeSysfs() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(dir_, ignored);
}

std::string FakeSysfs::addHidraw(const std::string& node, const std::string& hidDevice,
                                 const std::string& usbInterface, const std::vector<uint8_t>& descriptor) {
    const fs::path sys = dir_ / "sys";
    fs::path hidDir;
    if (usbInterface.empty()) {  // a HID device on another bus
        hidDir = sys / "devices" / "virtual" / "misc" / "uhid" / hidDevice;
    } else {
        // The part before the colon names the parent device: "1-2:1.0" gives "1-2".
        const std::string usbDevice = usbInterface.substr(0, usbInterface.find(':'));
        const fs::path usbDeviceDir = sys / "devices" / "pci0000:00" / "0000:00:14.0" / "usb1" / usbDevice;
        const fs::path interfaceDir = usbDeviceDir / usbInterface;
        hidDir = interfaceDir / hidDevice;
        // Interfaces of one USB device share its directory, and nodes may share an interface, so
        // each is made only the first time.
        if (!fs::exists(usbDeviceDir)) MakeDevice(usbDeviceDir, sys / "bus" / "usb", "DEVTYPE=usb_device\n");
        if (!fs::exists(interfaceDir)) MakeDevice(interfaceDir, sys / "bus" / "usb", "DEVTYPE=usb_interface\n");
    }
    const fs::path nodeDir = hidDir / "hidraw" / node;
    MakeDevice(hidDir, sys / "bus" / "hid", "DRIVER=hid-generic\n");
    MakeDevice(nodeDir, sys / "class" / "hidraw", "DEVNAME=" + node + "\n");
    // Resolved from the node's own directory: up from hidraw3 and then from "hidraw" leads to the
    // HID device.
    fs::create_directory_symlink("../..", nodeDir / "device");
    fs::create_directory_symlink(nodeDir, sys / "class" / "hidraw" / node);
    if (!descriptor.empty())
        WriteFile(hidDir / "report_descriptor", std::string(descriptor.begin(), descriptor.end()));
    const fs::path devNode = dir_ / "dev" / node;
    // An empty regular file stands for the device node, enough for the path to exist.
    WriteFile(devNode, "");
    return devNode.string();
}

void FakeSysfs::breakNode(const std::string& node) {
    const fs::path link = dir_ / "sys" / "class" / "hidraw" / node;
    fs::remove(link);
    // The target is never created, so the link dangles; the node's real directory and its file
    // under "dev" stay.
    fs::create_directory_symlink(dir_ / "sys" / "devices" / "gone" / node, link);
}

}  // namespace fakehid

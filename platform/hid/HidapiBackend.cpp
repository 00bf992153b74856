/*
 * Lists and opens hidraw nodes through hidapi. enumerate() takes paths and IDs from hidapi, then
 * climbs each node's sysfs path to the HID device and USB interface above it, whose names tell
 * like devices apart. open() puts the hidapi device, with what its report descriptor says, into a
 * HidapiDevice and that into a TimedHidHandle, so closing follows from dropping the handle. Both
 * look up sysfs under sysfsRoot_ by the node's last path part.
 */
#include "platform/hid/HidapiBackend.h"

#include "platform/hid/HidapiDevice.h"
#include "platform/hid/TimedHidHandle.h"
#include "platform/hid/UdevRemovalWatch.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace fs = std::filesystem;

// Whether the sysfs directory `dir` is a device of `subsystem` (and, when given, of `devtype`),
// read from its "subsystem" link and its "uevent" file.
bool IsDeviceOf(const fs::path& dir, const char* subsystem, const char* devtype) {
    std::error_code error;
    // The link's target is read, not followed, and just its last part counts: "../../../bus/usb"
    // gives "usb". A directory without the link gives an empty name, which matches neither
    // subsystem.
    if (fs::read_symlink(dir / "subsystem", error).filename() != subsystem || error) return false;
    if (!devtype) return true;
    std::ifstream uevent(dir / "uevent");
    const std::string wanted = std::string("DEVTYPE=") + devtype;
    for (std::string line; std::getline(uevent, line);)
        if (line == wanted) return true;
    return false;
}

// The kernel's HID device and USB interface names above a hidraw node: the nearest device
// directories of subsystem "hid" and of "usb" with type "usb_interface" on its sysfs path.
std::pair<std::string, std::string> HidrawParents(const std::string& sysfsRoot, const std::string& path) {
    std::pair<std::string, std::string> names;
    std::error_code error;
    const fs::path top = fs::canonical(sysfsRoot, error);
    if (error) return names;
    // Resolving the class link gives the node's real place in the device tree, where parent
    // directories are parent devices. The root is resolved as well because the loop compares the
    // two paths as text.
    fs::path dir = fs::canonical(fs::path(sysfsRoot) / "class" / "hidraw" / BaseName(path), error);
    if (error) return names;
    // For ".../1-2/1-2:1.0/0003:0483:5750.0007/hidraw/hidraw0" the climb passes "hidraw", takes
    // "0003:0483:5750.0007" as first name and stops at "1-2:1.0" as second. Without a USB parent
    // it runs to the top and leaves the second name empty.
    for (dir = dir.parent_path(); dir != top && dir.has_relative_path(); dir = dir.parent_path()) {
        if (names.first.empty() && IsDeviceOf(dir, "hid", nullptr)) names.first = dir.filename().string();
        if (IsDeviceOf(dir, "usb", "usb_interface")) {
            names.second = dir.filename().string();
            break;
        }
    }
    return names;
}

std::optional<InputReportCaps> ReadCaps(const std::string& sysfsRoot, const std::string& path) {
    std::ifstream file(sysfsRoot + "/class/hidraw/" + BaseName(path) + "/device/report_descriptor", std::ios::binary);
    if (!file) return std::nullopt;
    const std::vector<uint8_t> descriptor((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ParseInputReportCaps(descriptor);
}

OpenResult Failure(OpenError error, const std::string& message) {
    OpenResult result;
    result.error = error;
    result.message = message;
    return result;
}

}  // namespace

std::string HidrawInterfacePath(const std::string& path, uint16_t vid, uint16_t pid, const std::string& hidDeviceName,
                                const std::string& usbInterface) {
    // "0003:0483:5750.0007" on "1-2:1.0" ends the text in "#hidraw&0007&0&0000#{1-2:1.0}". A
    // device name without a dot falls back to the path too.
    const auto dot = hidDeviceName.rfind('.');
    if (dot == std::string::npos || usbInterface.empty()) return path;
    char text[256];
    std::snprintf(text, sizeof text, "\\\\?\\hid#vid_%04x&pid_%04x#hidraw&%s&0&0000#{%s}", vid, pid,
                  hidDeviceName.substr(dot + 1).c_str(), usbInterface.c_str());
    return text;
}

HidapiBackend::HidapiBackend(std::string sysfsRoot) : sysfsRoot_(std::move(sysfsRoot)) { hid_init(); }

HidapiBackend::~HidapiBackend() { hid_exit(); }

std::optional<std::vector<HidInterfaceInfo>> HidapiBackend::enumerate() {
    std::vector<HidInterfaceInfo> infos;
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* d = list; d; d = d->next) {
        HidInterfaceInfo info;
        info.path = d->path ? d->path : "";
        // hidapi lists a node once per top-level collection; the interface is the node.
        if (std::any_of(infos.begin(), infos.end(), [&](const auto& seen) { return seen.path == info.path; }))
            continue;
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.versionNumber = d->release_number;
        const auto [hidName, usbInterface] = HidrawParents(sysfsRoot_, info.path);
        info.interfacePath = HidrawInterfacePath(info.path, info.vendorId, info.productId, hidName, usbInterface);
        infos.push_back(std::move(info));
    }
    hid_free_enumeration(list);
    return infos;
}

OpenResult HidapiBackend::open(const std::string& path, HidAccess access) {
    // The node is looked up but not opened, so this works without permission to read or write it;
    // the handle gets no device.
    if (access == HidAccess::AttributesOnly) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return Failure(OpenError::NotFound, std::strerror(errno));
        OpenResult result;
        result.handle = std::make_unique<TimedHidHandle>(nullptr);
        return result;
    }
    // A null result carries no reason, so errno is read after the call; clearing it first keeps an
    // older error from being taken for this one.
    errno = 0;
    hid_device* device = hid_open_path(path.c_str());
    if (!device) {
        int error = errno;
        // When hidapi left no errno, access() is asked for one, for both directions, since hidapi
        // opens hidraw nodes for reading and writing whatever `access` says.
        if (error == 0 && ::access(path.c_str(), R_OK | W_OK) != 0) error = errno;
        if (error == EACCES || error == EPERM) return Failure(OpenError::PermissionDenied, std::strerror(error));
        if (error == ENOENT || error == ENODEV || error == ENXIO) return Failure(OpenError::NotFound, std::strerror(error));
        return Failure(OpenError::Other, error ? std::strerror(error) : "the device cannot be opened");
    }
    OpenResult result;
    auto io = std::make_unique<HidapiDevice>(device, ReadCaps(sysfsRoot_, path));
    result.handle = std::make_unique<TimedHidHandle>(std::move(io));
    return result;
}

std::unique_ptr<HidBackend::Subscription> HidapiBackend::watchRemovals(
    std::function<void(const std::string& path)> onRemoved) {
    return std::make_unique<UdevRemovalWatch>(std::move(onRemoved));
}

}  // namespace platform

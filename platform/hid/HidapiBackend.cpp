#include "platform/hid/HidapiBackend.h"

#include "platform/hid/HidapiHandle.h"
#include "platform/hid/UdevRemovalWatch.h"

#include <hidapi/hidapi.h>
#include <libudev.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// The kernel's HID device and USB interface names above a hidraw node.
std::pair<std::string, std::string> HidrawParents(udev* context, const std::string& path) {
    std::pair<std::string, std::string> names;
    if (!context) return names;
    udev_device* node = udev_device_new_from_subsystem_sysname(context, "hidraw", BaseName(path).c_str());
    if (!node) return names;
    if (udev_device* hid = udev_device_get_parent_with_subsystem_devtype(node, "hid", nullptr))
        names.first = udev_device_get_sysname(hid);
    if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(node, "usb", "usb_interface"))
        names.second = udev_device_get_sysname(usb);
    udev_device_unref(node);
    return names;
}

std::optional<InputReportCaps> ReadCaps(const std::string& path) {
    std::ifstream file("/sys/class/hidraw/" + BaseName(path) + "/device/report_descriptor", std::ios::binary);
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
    const auto dot = hidDeviceName.rfind('.');
    if (dot == std::string::npos || usbInterface.empty()) return path;
    char text[256];
    std::snprintf(text, sizeof text, "\\\\?\\hid#vid_%04x&pid_%04x#hidraw&%s&0&0000#{%s}", vid, pid,
                  hidDeviceName.substr(dot + 1).c_str(), usbInterface.c_str());
    return text;
}

HidapiBackend::HidapiBackend() { hid_init(); }

HidapiBackend::~HidapiBackend() { hid_exit(); }

std::optional<std::vector<HidInterfaceInfo>> HidapiBackend::enumerate() {
    udev* context = udev_new();
    std::vector<HidInterfaceInfo> infos;
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* d = list; d; d = d->next) {
        HidInterfaceInfo info;
        info.path = d->path ? d->path : "";
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.versionNumber = d->release_number;
        const auto [hidName, usbInterface] = HidrawParents(context, info.path);
        info.interfacePath = HidrawInterfacePath(info.path, info.vendorId, info.productId, hidName, usbInterface);
        infos.push_back(std::move(info));
    }
    hid_free_enumeration(list);
    if (context) udev_unref(context);
    return infos;
}

OpenResult HidapiBackend::open(const std::string& path, HidAccess access) {
    if (access == HidAccess::AttributesOnly) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return Failure(OpenError::NotFound, std::strerror(errno));
        OpenResult result;
        result.handle = std::make_unique<HidapiHandle>(nullptr, std::nullopt);
        return result;
    }
    errno = 0;
    hid_device* device = hid_open_path(path.c_str());
    if (!device) {
        int error = errno;
        if (error == 0 && ::access(path.c_str(), R_OK | W_OK) != 0) error = errno;
        if (error == EACCES || error == EPERM) return Failure(OpenError::PermissionDenied, std::strerror(error));
        if (error == ENOENT || error == ENODEV || error == ENXIO) return Failure(OpenError::NotFound, std::strerror(error));
        return Failure(OpenError::Other, error ? std::strerror(error) : "the device cannot be opened");
    }
    OpenResult result;
    result.handle = std::make_unique<HidapiHandle>(device, ReadCaps(path));
    return result;
}

std::unique_ptr<HidBackend::Subscription> HidapiBackend::watchRemovals(
    std::function<void(const std::string& path)> onRemoved) {
    return std::make_unique<UdevRemovalWatch>(std::move(onRemoved));
}

}  // namespace platform

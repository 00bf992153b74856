/*
 * Lists the hidraw nodes through hidapi, names each one from its place in sysfs, and opens one as
 * a time-limited handle. Enumeration copies hidapi's list and walks up the sysfs tree from each
 * node to find its HID device and USB interface, which give the identifying text and the port.
 * Opening checks the report descriptor in sysfs first, then hands the hidapi device to a
 * TimedHidHandle. Calls into the library's shared state run under one process-wide lock, and its
 * error text is fetched before that lock is released.
 */
#include "platform/hid/HidapiBackend.h"

#include "platform/SystemError.h"
#include "platform/hid/HidapiDevice.h"
#include "platform/hid/HidapiLibrary.h"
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
    // The last part of the link's target names the subsystem. A link that cannot be read gives an
    // empty path, which matches no subsystem.
    if (fs::read_symlink(dir / "subsystem", error).filename() != subsystem || error) return false;
    if (!devtype) return true;
    std::ifstream uevent(dir / "uevent");
    const std::string wanted = std::string("DEVTYPE=") + devtype;
    // Whole lines are compared, so "DEVTYPE=usb_device" does not pass for "usb_interface". A
    // missing uevent file yields no line and so no match.
    for (std::string line; std::getline(uevent, line);)
        if (line == wanted) return true;
    return false;
}

struct HidrawParentNames {
    std::string hidDevice;     // "0003:0483:5750.0007"
    std::string usbInterface;  // "1-2:1.0"
    std::string unreadable;    // why the node's sysfs entry cannot be read, when it cannot
};

// The kernel's HID device and USB interface names above a hidraw node: the nearest device
// directories of subsystem "hid" and of "usb" with type "usb_interface" on its sysfs path.
HidrawParentNames HidrawParents(const std::string& sysfsRoot, const std::string& path) {
    HidrawParentNames names;
    std::error_code error;
    // The root is resolved like the node's own path below; otherwise a root reached through a link
    // would never equal `dir`, and the walk would run past it.
    const fs::path top = fs::canonical(sysfsRoot, error);
    const fs::path link = fs::path(sysfsRoot) / "class" / "hidraw" / BaseName(path);
    // When the root cannot be resolved, the second lookup is skipped so that the first error
    // survives for the message.
    fs::path dir = error ? fs::path() : fs::canonical(link, error);
    if (error) {
        names.unreadable = link.string() + ": " + error.message();
        return names;
    }
    // Goes upwards from the node's own directory. The nearest HID device is kept while the walk
    // continues to the USB interface, which lies further up and ends it; has_relative_path() stops
    // it at "/" in case `top` is never met.
    for (dir = dir.parent_path(); dir != top && dir.has_relative_path(); dir = dir.parent_path()) {
        if (names.hidDevice.empty() && IsDeviceOf(dir, "hid", nullptr)) names.hidDevice = dir.filename().string();
        if (IsDeviceOf(dir, "usb", "usb_interface")) {
            names.usbInterface = dir.filename().string();
            break;
        }
    }
    return names;  // a node on another bus (Bluetooth, I2C) has no USB interface
}

// The node's number, "hidraw7" -> 7; 0 for a node of another name.
unsigned NodeNumber(const std::string& path) {
    const std::string name = BaseName(path);
    // Size 6 is "hidraw" without digits. At most 15 characters leave nine digits, so the number
    // stays below 1000000000 and cannot overflow.
    if (name.rfind("hidraw", 0) != 0 || name.size() == 6 || name.size() > 15) return 0;
    unsigned number = 0;
    for (char c : name.substr(6)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    return number;
}

std::optional<InputReportCaps> ReadCaps(const std::string& sysfsRoot, const std::string& path) {
    // The descriptor comes from sysfs, so the device node need not be opened. An unreadable file
    // means unknown capabilities, not a refusal.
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
    const auto dot = hidDeviceName.rfind('.');
    char text[256];
    // The fallback prints the node number in hex: /dev/hidraw12 gives "hidraw&c". With both
    // parents known, "0003:0483:5750.0007" contributes the text after its last dot, "0007",
    // unchanged.
    if (dot == std::string::npos || usbInterface.empty()) {
        // Without its parents the node is known by itself: its number and its path.
        std::snprintf(text, sizeof text, "\\\\?\\hid#vid_%04x&pid_%04x#hidraw&%x&0&0000#{%s}", vid, pid,
                      NodeNumber(path), path.c_str());
        return text;
    }
    std::snprintf(text, sizeof text, "\\\\?\\hid#vid_%04x&pid_%04x#hidraw&%s&0&0000#{%s}", vid, pid,
                  hidDeviceName.substr(dot + 1).c_str(), usbInterface.c_str());
    return text;
}

// Without a colon, find() returns npos and the whole text is kept.
std::string UsbPortOfInterface(const std::string& usbInterface) {
    return usbInterface.substr(0, usbInterface.find(':'));
}

// The writer-thread list is shared with each handle that open() makes over a real device, so the
// destructor can join threads whose handles are already gone.
HidapiBackend::HidapiBackend(std::string sysfsRoot)
    : sysfsRoot_(std::move(sysfsRoot)), lingering_(std::make_shared<WriterThreads>()) {}

HidapiBackend::~HidapiBackend() { lingering_->joinAll(); }

std::optional<std::vector<HidInterfaceInfo>> HidapiBackend::enumerate() {
    hid_device_info* list = nullptr;
    {
        const auto lock = HidapiLibrary::lock();
        // The lock is passed in as proof that it is held; initialisation, listing and error text
        // all happen under this one hold.
        if (const auto why = HidapiLibrary::ready(lock)) {
            // exchange() returns the old value, so of several threads failing together just one
            // prints.
            if (!initFailureSaid_.exchange(true))
                std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why->c_str());
            return std::nullopt;
        }
        // Zero for vendor and product matches every device.
        list = hid_enumerate(0, 0);
        if (!list) {
            // hidapi returns no list both when there is no device and when it failed; only
            // its error text tells them apart. Without sysfs the kernel's list cannot be had.
            const std::string why = HidapiLibrary::globalError(lock);
            std::error_code error;
            // An empty vector tells the caller that nothing is plugged in, nullopt that the answer
            // is unknown. The first needs both an error text that means "none" and a sysfs "class"
            // directory.
            const bool noDevices = why.rfind("No HID devices", 0) == 0 || why == "Success";
            if (!noDevices || !fs::is_directory(fs::path(sysfsRoot_) / "class", error)) return std::nullopt;
            return std::vector<HidInterfaceInfo>{};
        }
    }
    std::vector<HidInterfaceInfo> infos;
    std::string portUnknown;
    for (hid_device_info* d = list; d; d = d->next) {
        HidInterfaceInfo info;
        // The path is copied because hidapi's strings die with the list, which is freed after the
        // loop.
        info.path = d->path ? d->path : "";
        // hidapi lists a node once per top-level collection; the interface is the node.
        if (std::any_of(infos.begin(), infos.end(), [&](const auto& seen) { return seen.path == info.path; }))
            continue;
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.versionNumber = d->release_number;
        // If sysfs cannot be read, both names are empty: the interface path falls back to the
        // node's own form, the port stays empty, and the interface is still listed.
        const HidrawParentNames parents = HidrawParents(sysfsRoot_, info.path);
        info.interfacePath =
            HidrawInterfacePath(info.path, info.vendorId, info.productId, parents.hidDevice, parents.usbInterface);
        info.usbPort = UsbPortOfInterface(parents.usbInterface);
        // Only the first unreadable node is remembered, since the message is printed once per
        // backend.
        if (!parents.unreadable.empty() && portUnknown.empty())
            portUnknown = info.path + " cannot be read from sysfs (" + parents.unreadable + ")";
        infos.push_back(std::move(info));
    }
    hid_free_enumeration(list);
    if (!portUnknown.empty() && !portUnknownSaid_.exchange(true))
        std::fprintf(stderr, "%s: the USB port of %s; devices without one are told apart by their hidraw node\n",
                     program_invocation_short_name, portUnknown.c_str());
    return infos;
}

OpenResult HidapiBackend::open(const std::string& path, HidAccess access) {
    // Attributes need no access to the device, so the node only has to exist. The handle is built
    // over no device and without the writer-thread list.
    if (access == HidAccess::AttributesOnly) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return Failure(OpenError::NotFound, SystemErrorText(errno));
        OpenResult result;
        result.handle = std::make_unique<TimedHidHandle>(nullptr);
        return result;
    }
    const auto caps = ReadCaps(sysfsRoot_, path);
    // With the minimum of 3, a declared length of 2 is refused and 3 passes. Write-only access
    // skips the test because it expects no replies, and unknown capabilities do not block opening.
    if (caps && caps->inputReportLength < kShortestUsableInputReport && access != HidAccess::Write) {
        // A read would hand hidapi too short a buffer: each report would be lost unread.
        return Failure(OpenError::Other, "its input reports are " + std::to_string(caps->inputReportLength) +
                                             " byte(s) long, too short for a reply");
    }
    hid_device* device = nullptr;
    int error = 0;
    {
        const auto lock = HidapiLibrary::lock();
        if (const auto why = HidapiLibrary::ready(lock)) return Failure(OpenError::Other, *why);
        // Cleared first, so that a nonzero value afterwards comes from this attempt and not from
        // an earlier call; it is saved before releasing the lock can change it.
        errno = 0;
        device = hid_open_path(path.c_str());
        error = errno;
    }
    if (!device) {
        // If the failed open left no errno, asking for the node's permissions may still supply a
        // reason. If that succeeds too, the error stays 0 and the general message below is used.
        if (error == 0 && ::access(path.c_str(), R_OK | W_OK) != 0) error = errno;
        if (error == EACCES || error == EPERM) return Failure(OpenError::PermissionDenied, SystemErrorText(error));
        // ENODEV and ENXIO mean that the node is there but its device is not, which for the caller
        // is the same as a missing path.
        if (error == ENOENT || error == ENODEV || error == ENXIO)
            return Failure(OpenError::NotFound, SystemErrorText(error));
        return Failure(OpenError::Other, error ? SystemErrorText(error) : "the device cannot be opened");
    }
    OpenResult result;
    // From here the HidapiDevice owns the hidapi device and the timed handle owns the
    // HidapiDevice. The last argument is false only for write-only access.
    auto io = std::make_unique<HidapiDevice>(device, caps, access != HidAccess::Write);
    result.handle = std::make_unique<TimedHidHandle>(std::move(io), lingering_);
    return result;
}

std::unique_ptr<HidBackend::Subscription> HidapiBackend::watchRemovals(
    std::function<void(const std::string& path)> onRemoved) {
    // Each call makes a watch of its own, which takes over the callback and lasts as long as the
    // caller keeps it.
    return std::make_unique<UdevRemovalWatch>(std::move(onRemoved));
}

}  // namespace platform

/*
 * Fills the device table from one HID enumeration and later opens its rows, each handle being
 * owned by its DeviceEntry. ScanDevices opens nothing; it records the IDs, instance number and
 * path tail by which OpenDevice recognises the same interface in a fresh enumeration. OpenDevice
 * therefore needs a row that a scan has filled, while OpenDeviceAt takes the path as given and
 * compares nothing with the row. Both drop the row's old handle first, so a failed open leaves it
 * null.
 */
#include "devicelink/DeviceDiscovery.h"

#include "devicelink/DevicePath.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cstring>

using platform::Trace;

namespace {

void TracePath(const platform::HidInterfaceInfo& info) {
    Trace("device path: %s\n", info.path.c_str());
    Trace("interface path: %s\n", info.interfacePath.c_str());
}

}  // namespace

int ScanDevices(platform::HidBackend& backend, DeviceTable& table, const ModelFilter& isModel, bool* endedEarly,
                std::vector<platform::HidInterfaceInfo>* stored) {
    for (auto& row : table) row = DeviceEntry{};  // closes every open handle
    if (endedEarly) *endedEarly = false;
    if (stored) stored->clear();

    const auto interfaces = backend.enumerate();
    if (!interfaces) {
        Trace("the HID interface set cannot be obtained\n");
        if (endedEarly) *endedEarly = true;
        return 0;
    }
    int count = 0;
    for (const auto& info : *interfaces) {
        TracePath(info);
        Trace("vid = %04x, pid = %04x, version = %d\n", info.vendorId, info.productId, info.versionNumber);
        if (info.vendorId == 0 || info.productId == 0) continue;
        if (info.vendorId != kConverterVendorId || info.productId != kConverterProductId) continue;
        // An empty filter accepts no model; it is tested first because calling an empty
        // std::function throws.
        if (!isModel || !isModel(info.versionNumber)) continue;
        // Once 128 rows are filled the loop goes on only to trace the rest, so the index below
        // never passes 127.
        if (count == kDeviceTableRows) continue;

        DeviceEntry& row = table[static_cast<size_t>(count)];
        row.vid = info.vendorId;
        row.pid = info.productId;
        row.versionNum = info.versionNumber;
        const ParsedDevicePath parsed = ParseDevicePath(info.interfacePath);
        row.addr = parsed.addr;
        // Copies at most 63 of the 64 bytes; the row was reset to zeros above, so the last byte
        // still ends the text.
        std::memcpy(row.pathTail.data(), parsed.tail.data(), std::min(parsed.tail.size(), kPathTailSize - 1));
        if (stored) stored->push_back(info);
        ++count;
    }
    Trace("found %d converters\n", count);
    return count;
}

int OpenDevice(platform::HidBackend& backend, DeviceEntry& entry, OpenFailure* failure) {
    entry.handle.reset();
    if (failure) *failure = OpenFailure{};
    const auto interfaces = backend.enumerate();
    if (!interfaces) {
        Trace("the HID interface set cannot be obtained\n");
        return kOpenNoInterfaceSet;
    }
    for (const auto& info : *interfaces) {
        TracePath(info);
        if (info.vendorId != entry.vid || info.productId != entry.pid) continue;
        const ParsedDevicePath parsed = ParseDevicePath(info.interfacePath);
        const bool sameTail = std::strncmp(entry.pathTail.data(), parsed.tail.c_str(), parsed.tail.size()) == 0;
        if (parsed.addr != entry.addr || !sameTail) {
            Trace("not the right interface\n");
            continue;
        }
        // The match is made on interfacePath, but the backend opens by path.
        auto opened = backend.open(info.path, platform::HidAccess::ReadWrite);
        if (!opened.handle) {
            Trace("the right interface, but it cannot be opened: %s\n", opened.message.c_str());
            // The search goes on after a refusal: a later match that opens clears this failure
            // again.
            if (failure) *failure = OpenFailure{true, opened.error, opened.message};
            continue;
        }
        Trace("found the right interface\n");
        entry.handle = std::move(opened.handle);
        if (failure) *failure = OpenFailure{};
        break;
    }
    return 0;
}

bool OpenDeviceAt(platform::HidBackend& backend, const std::string& path, DeviceEntry& entry, OpenFailure& failure) {
    entry.handle.reset();
    failure = OpenFailure{};
    auto opened = backend.open(path, platform::HidAccess::ReadWrite);
    if (!opened.handle) {
        Trace("%s cannot be opened: %s\n", path.c_str(), opened.message.c_str());
        // NotFound leaves `found` false, meaning the interface is gone; any other error means it
        // is there but would not open.
        failure = OpenFailure{opened.error != platform::OpenError::NotFound, opened.error, opened.message};
        return false;
    }
    entry.handle = std::move(opened.handle);
    return true;
}

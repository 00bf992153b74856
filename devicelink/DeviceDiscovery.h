#pragma once
// Finding the converters among the HID interfaces, and opening the one the user picks.

#include "devicelink/DeviceTable.h"
#include "platform/hid/HidBackend.h"

#include <functional>
#include <string>
#include <vector>

constexpr int kOpenNoInterfaceSet = -1;
constexpr int kOpenUnreadableDetail = -2;

// Whether a HID version number belongs to a converter model the program knows.
using ModelFilter = std::function<bool(uint16_t versionNumber)>;

// Clears the table (closing any open handle) and fills it with the converters that the
// enumeration lists, in its order, at most 128: the converters' vendor and product IDs and a
// version number that `isModel` knows. Interfaces are not opened: a converter that this user
// may not open is listed all the same. Returns the number stored. `endedEarly`, when given,
// is set when the set of interfaces could not be obtained.
// `interfaces`, when given, receives the enumeration's record of each row stored, in row order
// (what opening by path needs, without enumerating again).
int ScanDevices(platform::HidBackend& backend, DeviceTable& table, const ModelFilter& isModel,
                bool* endedEarly = nullptr, std::vector<platform::HidInterfaceInfo>* interfaces = nullptr);

// Why the converter of a row was found but could not be opened.
struct OpenFailure {
    bool found = false;  // an interface matched the row but would not open
    platform::OpenError error = platform::OpenError::None;
    std::string message;
};

// Enumerates again and opens the interface that matches the row (vendor and product ID,
// instance number, and a row tail that begins with the interface's tail). Returns 0 when
// the enumeration ran to its end, the row's handle being null when nothing matched or the
// match would not open (then `failure`, when given, says why); -1 when the set of
// interfaces cannot be obtained.
int OpenDevice(platform::HidBackend& backend, DeviceEntry& entry, OpenFailure* failure = nullptr);

// Opens the interface at `path`, as a scan of this command reported it, into the row's
// handle. False with `failure` set when it is gone (not found) or will not open.
bool OpenDeviceAt(platform::HidBackend& backend, const std::string& path, DeviceEntry& entry, OpenFailure& failure);

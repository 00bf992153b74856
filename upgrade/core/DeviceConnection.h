#pragma once
// Finding and opening the converter, closing it, and noticing that it went away.

#include "upgrade/core/ToolContext.h"

#include <cstdint>
#include <string>

namespace flashlane {

enum class ScanVariant { Connect, Rescan };

// 0483:5750, 2EE4:001A and 2EE4:001B; the HID version number is not looked at.
bool IsAcceptedDevice(uint16_t vendorId, uint16_t productId);

// Finds the first accepted HID interface and opens it for reading and for writing. The
// device counts as connected only when both openings succeed; otherwise both handles are
// closed, `connected` stays 0 and the status says the device was found but cannot be
// opened, and why (for missing access rights: the udev rule to install). Returns whether
// the device is connected.
bool ScanAndOpenDevice(ToolContext& context, ScanVariant variant);

// Closes both handles, connected = 0, "Connect" enabled, "Disconnect" disabled, status
// "Disconnected".
void OnDisconnect(ToolContext& context);
// What the window shows after a disconnect: "Connect" enabled, "Disconnect" disabled,
// status "Disconnected".
void ShowDisconnected(UpgradeUi& ui);

// The status text when a device matched but could not be opened.
std::string CannotOpenText(platform::OpenError error, const std::string& reason);

}  // namespace flashlane

#pragma once
// The udev rule that lets the user at the seat open the converters. A program that finds a
// converter it may not open names the rule where either install puts it.

namespace platform {

inline constexpr const char* kUdevRuleLocations =
    "/lib/udev/rules.d/70-korventa.rules (from the Debian package) or "
    "/etc/udev/rules.d/70-korventa.rules (from \"cmake --install\")";

}  // namespace platform

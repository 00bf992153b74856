#pragma once
// What the user is told when the picked converter is there but cannot be opened.

#include "devicelink/DeviceDiscovery.h"

#include <QString>

// Where `cmake --install` puts the udev rule that gives the user at the seat access.
inline constexpr const char* kUdevRulePath = "/etc/udev/rules.d/70-korventa.rules";

// `model` is the converter's model name ("KV4470"), or null.
QString OpenFailureMessage(const OpenFailure& failure, const char* model);

#pragma once
// What the user is told when the picked converter is there but cannot be opened.

#include "devicelink/DeviceDiscovery.h"

#include <QString>

// `model` is the converter's model name ("KV4470"), or null.
QString OpenFailureMessage(const OpenFailure& failure, const char* model);

#pragma once
// The texts of the device buttons: a mark, a blank, the model name and " >>".

#include "devicelink/DeviceTable.h"

#include <QString>

enum class DeviceMark {
    Found,   // "¤": found by the scan, not the open one
    Opened,  // "√": picked and opened
    Failed   // "!": picked, but opening failed
};

// "KV4470", "KV6581", "KV6580", or null for any other version number.
const char* ModelName(uint16_t versionNum);

// Whether the row holds a converter of one of the three models (such a row gets a button).
bool HoldsConverter(const DeviceEntry& row);

QString DeviceButtonText(DeviceMark mark, uint16_t versionNum);

/*
 * Maps 1-based device numbers to array slots: 1 gives slot 0, 128 gives slot 127, and 0 or 129
 * gives null.
 */
#include "devicelink/DeviceTable.h"

DeviceEntry* DeviceRow(DeviceTable& table, int deviceNumber) {
    if (deviceNumber < 1 || deviceNumber > kDeviceTableRows) return nullptr;
    return &table[static_cast<size_t>(deviceNumber - 1)];
}

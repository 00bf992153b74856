/*
 * Looks up the handle through the selected device's row; selection 0 has no row, so it gives null.
 */
#include "devicelink/DeviceLinkState.h"

platform::HidHandle* DeviceLinkState::selectedHandle() {
    DeviceEntry* row = DeviceRow(deviceTable, selectedDevice);
    return row ? row->handle.get() : nullptr;
}

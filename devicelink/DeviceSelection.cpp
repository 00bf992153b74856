/*
 * Lends out the selected row's handle; the row keeps ownership.
 */
#include "devicelink/DeviceSelection.h"

platform::HidHandle* DeviceSelection::selectedHandle() {
    DeviceEntry* row = DeviceRow(deviceTable, selectedDevice);
    return row ? row->handle.get() : nullptr;
}

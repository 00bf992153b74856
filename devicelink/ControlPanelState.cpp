/*
 * Defines the main dialog pointer and finds the selected converter's handle.
 */
#include "devicelink/ControlPanelState.h"

ControlPanelState* g_pMainDlg = nullptr;

// The row keeps ownership of the handle, so the pointer must not outlive a rescan, which clears
// the rows.
platform::HidHandle* ControlPanelState::selectedHandle() {
    DeviceEntry* row = DeviceRow(deviceTable, selectedDevice);
    return row ? row->handle.get() : nullptr;
}

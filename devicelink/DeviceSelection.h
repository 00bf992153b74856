#pragma once
// The converters of the last scan and which of them is selected: the control panel's one
// open converter at a time (device k is row k, 1-based).

#include "devicelink/DeviceTable.h"

struct DeviceSelection {
    DeviceTable deviceTable;
    int selectedDevice = 0;   // 1-based; 0: none
    int previousDevice = -1;  // -1: none

    // Handle of the selected converter, or null when none is selected or it is not open.
    platform::HidHandle* selectedHandle();
};

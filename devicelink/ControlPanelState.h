#pragma once
// Everything the control panel shares between its window, its panels and the transactions.
// The main dialog inherits it; transactions and decoders take it as a plain struct.

#include "devicelink/DeviceTable.h"
#include "panels/kv4470/KV4470Status.h"
#include "panels/kv6580/KV6580Status.h"
#include "panels/kv6581/KV6581Status.h"

#include <array>
#include <cstdint>
#include <string>

constexpr size_t kReplyBufferSize = 256;

struct ControlPanelState {
    DeviceTable deviceTable;
    int selectedDevice = 0;  // 1-based; 0: none
    int previousDevice = -1;  // -1: none
    std::array<uint8_t, kReplyBufferSize> replyBuffer{};
    KV4470Status kv4470Status;
    KV6581Status kv6581Status;
    KV6580Status kv6580Status;
    std::u16string kv4470Name;
    std::u16string kv6581Name;
    std::u16string kv6580Name;
    int dpiX = 96;
    int dpiY = 96;

    // Handle of the selected converter, or null when none is selected or it is not open.
    platform::HidHandle* selectedHandle();
};

// The one main dialog of the control panel, set when it initialises.
extern ControlPanelState* g_pMainDlg;

#pragma once
// Everything the control panel shares between its window, its panels and the transactions:
// the converter it has open (a ConverterState whose handle is the selected row's), the device
// table with the selected and previous device, the three models' records and names, and the
// screen's dpi. The main dialog inherits it.

#include "converters/common/ConverterState.h"
#include "converters/kv4470/KV4470Status.h"
#include "converters/kv6580/KV6580Status.h"
#include "converters/kv6581/KV6581Status.h"
#include "converters/models/ModelTable.h"
#include "devicelink/DeviceSelection.h"

#include <cstdint>
#include <string>

struct ControlPanelState : ConverterState, DeviceSelection {
    KV4470Status kv4470Status;
    KV6581Status kv6581Status;
    KV6580Status kv6580Status;
    std::u16string kv4470Name;
    std::u16string kv6581Name;
    std::u16string kv6580Name;
    int dpiX = 96;
    int dpiY = 96;

    // The models this state knows (a test may give one state a table of its own).
    ModelList models = ModelTable();

    platform::HidHandle* linkHandle() override { return selectedHandle(); }
    // Any model of the table: the reply's command byte picks the decoder.
    const ConverterModel* replyModel(uint8_t command) const override { return FindModelByReply(command, models); }
    void* recordStore(uint16_t versionNumber) override;
    std::u16string& nameStore(uint16_t versionNumber) override;

    // Whether the converter of the given version number is one this state knows.
    bool knowsModel(uint16_t versionNumber) const { return FindModel(versionNumber, models) != nullptr; }
};

// SendCommand with command 0x58 to the state's selected converter.
void SendCommand58(ControlPanelState& state, uint8_t value);

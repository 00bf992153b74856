/*
 * Gives the shared reply and transaction code the record and name of a model by version number;
 * unknown numbers fall through to ConverterState.
 */
#include "converters/models/ControlPanelState.h"

#include "devicelink/Transactions.h"

void* ControlPanelState::recordStore(uint16_t versionNumber) {
    switch (versionNumber) {
    case kModelKV4470: return &kv4470Status;
    case kModelKV6581: return &kv6581Status;
    case kModelKV6580: return &kv6580Status;
    default: return ConverterState::recordStore(versionNumber);
    }
}

std::u16string& ControlPanelState::nameStore(uint16_t versionNumber) {
    switch (versionNumber) {
    case kModelKV4470: return kv4470Name;
    case kModelKV6581: return kv6581Name;
    case kModelKV6580: return kv6580Name;
    default: return ConverterState::nameStore(versionNumber);
    }
}

// Value comes before command here; both are uint8_t, so swapped arguments would still compile.
void SendCommand58(ControlPanelState& state, uint8_t value) { SendCommand(state, value, 0x58); }

#pragma once
// The KV6580's own transactions. Like every transaction they use the selected device,
// report nothing and leave their outcome in the state record.

#include "panels/models/ControlPanelState.h"

// Empties kv6580Name, zeroes kv6580Status, then asks the device for its full state.
void RefreshKV6580(ControlPanelState& state);

// Sends kv6580Name (command 0xA1), staged as every model's name is.
void SendKV6580Name(ControlPanelState& state);

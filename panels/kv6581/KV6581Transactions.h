#pragma once
// The KV6581's own transactions and the rule that turns an output format row into the
// device's format code. Like every transaction they use the selected device, report nothing
// and leave their outcome in the state record.

#include "panels/models/ControlPanelState.h"
#include "panels/models/PcControlCheck.h"

#include <cstdint>

// The device format code of an output format row. From firmware 17 on (second firmware
// byte) the row is one of the 24-row list and its code comes from the format index table;
// a row above 23 has no code there and gives 0x00 (Follow Input), with a trace line. Below
// firmware 17 the row is the code itself.
uint8_t KV6581FormatCode(const KV6581Status& status, uint8_t row);

// Empties kv6581Name, zeroes all of kv6581Status (applyMode too: back to Auto Apply), then
// asks the device for its full state (extended command 0x80, value 0).
void RefreshKV6581(ControlPanelState& state);

// Sends kv6581Name in a long data frame (sub-command 0x8A), staged as every model's name is.
void SendKV6581Name(ControlPanelState& state);

// Sends the eight settings of kv6581Status in a long settings frame (sub-command 0x8B):
// output format code, SDI output source, SDI audio source, overlays, vertical and horizontal
// margin, image flip, freeze. The record is not changed.
void ApplyAllKV6581(ControlPanelState& state);

// Whether the KV6581 takes settings from the computer: the shared name check with the
// model's refresh and name send. Leaves kv6581Status holding the state read from the device.
PcControl ProbeKV6581PcControl(ControlPanelState& state);

// The defaults of the eight settings: all 0 (Follow Input, HDMI, audio following the video,
// overlays ON, no margins, no flip, no freeze). The apply mode, firmware and input stay.
void LoadKV6581Defaults(ControlPanelState& state);

#pragma once
// The KV4470's own transactions and the output format code. Like every transaction they use
// the selected device, report nothing and leave their outcome in the state record.

#include "panels/models/ControlPanelState.h"
#include "panels/models/PcControlCheck.h"

#include <array>
#include <cstdint>

// The device format code of an output format row: the row itself below firmware 44; from
// firmware 44 on, the KV4470 column of the format index table. The table has no row above
// 23 (a settings file can hold any byte): such a row is sent as Follow Input (0x00), with a
// trace line; the record keeps its row.
uint8_t KV4470FormatCode(const KV4470Status& status, uint8_t row);

// Empties kv4470Name, zeroes all of kv4470Status (Auto Apply again, overlay items off), then
// asks the device for its full state.
void RefreshKV4470(ControlPanelState& state);

// Sends kv4470Name (command 0x5A), staged as every model's name is.
void SendKV4470Name(ControlPanelState& state);

// The eight setting bytes of the apply-all, in frame order: output format code,
// de-embedding, embedding, colour space, AV output type, overlays, vertical and horizontal
// margin.
std::array<uint8_t, 8> KV4470ApplyAllPayload(const KV4470Status& status);

// Sends every setting of kv4470Status in one frame (command 0x5B).
void ApplyAllKV4470(ControlPanelState& state);

// Whether the KV4470 takes settings from the computer: the name check with the KV4470's read
// and name transactions.
PcControl ProbeKV4470PcControl(ControlPanelState& state);

// The defaults: every setting and overlay item 0 (Follow Input, SDI channels 1-2 de-embedded,
// SDI channels 1-8 embedded, RGB 4:4:4, NTSC, overlays ON, no margins). The apply mode,
// firmware and input stay.
void LoadKV4470Defaults(ControlPanelState& state);

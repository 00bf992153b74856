#pragma once
// The KV6580's own transactions. Like every transaction they use the selected device,
// report nothing and leave their outcome in the state record.

#include "devicelink/ControlPanelState.h"

#include <array>
#include <cstdint>
#include <string_view>

constexpr size_t kKV6580NameStaging = 128;

// Empties kv6580Name, zeroes kv6580Status, then asks the device for its full state.
void RefreshKV6580(ControlPanelState& state);

// Sends kv6580Name (command 0xA1).
void SendKV6580Name(ControlPanelState& state);

// The name as it goes to the device: ANSI code page bytes and a terminating zero in a
// zero-filled staging area. Returns the number of bytes to send, the zero included. A name
// too long for the area is cut so that its last byte is still the zero (n = 128).
size_t StageKV6580Name(std::u16string_view name, std::array<uint8_t, kKV6580NameStaging>& staging);

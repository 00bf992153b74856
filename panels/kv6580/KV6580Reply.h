#pragma once
// The KV6580 full-state reply (command byte 0xA0, READ_KV6580_ALL_DATA): the eight state
// bytes at [19..26] and the name field at [27].

#include "devicelink/ControlPanelState.h"

constexpr size_t kKV6580StateOffset = 19;
constexpr size_t kKV6580NameOffset = 27;

// Fills kv6580Status and, when [27] opens a name field, replaces kv6580Name.
void DecodeKV6580Reply(ControlPanelState& state, const std::array<uint8_t, kReplyBufferSize>& reply);

// Hands replies with command byte 0xA0 to DecodeKV6580Reply. Called once at start-up.
void InstallKV6580Decoding();

#pragma once
// The KV6580 full-state reply (command byte 0xA0, kKV6580ReadAll): the eight state
// bytes at [19..26] and the name field at [27], which may run to the end of the reply.

#include "devicelink/DeviceLinkState.h"
#include "converters/common/ConverterModel.h"
#include "converters/kv6580/KV6580Commands.h"


namespace kv6580reply {
constexpr size_t kFirmwareHi = 19;
constexpr size_t kFirmwareLo = 20;
constexpr size_t kInputStatus = 21;
constexpr size_t kScalingCode = 22;
constexpr size_t kSource = 23;
constexpr size_t kAudio = 24;
constexpr size_t kAspectRatio = 25;
constexpr size_t kDipState = 26;
}  // namespace kv6580reply

constexpr NameFieldLayout kKV6580NameField{27, kReplyBufferSize - 28};

// Fills kv6580Status and, when [27] opens a name field, replaces kv6580Name.
void DecodeKV6580Reply(ConverterState& state, const ReplyBuffer& reply);

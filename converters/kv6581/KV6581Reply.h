#pragma once
// The KV6581 full-state reply (command byte 0x80, kKV6581ReadAll): firmware, the output format code, the
// input format and the seven settings at [19..29], the name field at [30], which may run to
// the end of the reply. Unlike the KV4470, the output code comes before the input format.

#include "devicelink/DeviceLinkState.h"
#include "converters/common/ConverterModel.h"
#include "converters/kv6581/KV6581Commands.h"

// Whether the firmware (its second byte) lists output formats as rows of the 24-row list:
// from 17 on.
constexpr bool KV6581IndexedFormats(uint8_t firmwareLo) { return firmwareLo >= 17; }

namespace kv6581reply {
constexpr size_t kFirmwareHi = 19;
constexpr size_t kFirmwareLo = 20;
constexpr size_t kOutputCode = 21;
constexpr size_t kInputFormat = 22;
constexpr size_t kSdiOutputSource = 23;
constexpr size_t kSdiAudioSource = 24;
constexpr size_t kOverlays = 25;
constexpr size_t kVerticalMargin = 26;
constexpr size_t kHorizontalMargin = 27;
constexpr size_t kImageFlip = 28;
constexpr size_t kFreeze = 29;
}  // namespace kv6581reply

constexpr NameFieldLayout kKV6581NameField{30, kReplyBufferSize - 31};

// Fills kv6581Status fields 2 to 12 (never applyMode) and, when [30] opens a name field,
// replaces kv6581Name.
void DecodeKV6581Reply(ConverterState& state, const ReplyBuffer& reply);

#pragma once
// The KV4470 full-state reply (command byte 0x50, kKV4470ReadAll): firmware, input format, the output format
// code and the seven settings at [19..29], the name field at [30] (the device keeps at most
// 65 characters).

#include "devicelink/DeviceLinkState.h"
#include "converters/common/ConverterModel.h"
#include "converters/kv4470/KV4470Commands.h"

// Whether the firmware (its second byte) lists output formats as rows of the 23-row list,
// turned into device codes through the format index table: from 44 on.
constexpr bool KV4470IndexedFormats(uint8_t firmwareLo) { return firmwareLo >= 44; }

namespace kv4470reply {
constexpr size_t kFirmwareHi = 19;
constexpr size_t kFirmwareLo = 20;
constexpr size_t kInputFormat = 21;
constexpr size_t kOutputCode = 22;
constexpr size_t kDeEmbedSource = 23;
constexpr size_t kEmbedSource = 24;
constexpr size_t kColorSpace = 25;
constexpr size_t kAvOutputType = 26;
constexpr size_t kOverlays = 27;
constexpr size_t kVerticalMargin = 28;
constexpr size_t kHorizontalMargin = 29;
}  // namespace kv4470reply

constexpr NameFieldLayout kKV4470NameField{30, 65};

// Fills kv4470Status fields 2 to 12 (never applyMode or overlayItems) and, when [30] opens a
// name field, replaces kv4470Name.
void DecodeKV4470Reply(ConverterState& state, const ReplyBuffer& reply);

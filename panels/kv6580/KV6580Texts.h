#pragma once
// What the KV6580 panel shows: read-out texts and the entries of its four lists.

#include "panels/kv6580/KV6580Status.h"

#include <array>
#include <cstdint>
#include <string>

// "525i60" .. "1080p60" for codes 1..18, "No Signal" for any other.
const char* KV6580InputStatusText(uint8_t code);

// "Ver %d.%d.%d.%d": the tens and units digits of both firmware bytes.
std::string KV6580FirmwareText(const KV6580Status& status);

// The name field's text: the name up to its first zero character, or "KV6580" when the
// name has 0 or 1 characters.
std::u16string KV6580ShownName(const std::u16string& name);

extern const std::array<const char*, 14> kKV6580ScalingEntries;
extern const std::array<const char*, 2> kKV6580SourceEntries;
extern const std::array<const char*, 2> kKV6580AudioEntries;
extern const std::array<const char*, 2> kKV6580AspectEntries;

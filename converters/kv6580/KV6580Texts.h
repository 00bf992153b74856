#pragma once
// What the KV6580 panel shows: read-out texts and the entries of its four lists.

#include "converters/kv6580/KV6580Status.h"

#include <array>
#include <cstdint>
#include <string>

// "525i60" .. "1080p60" for codes 1..18, "No Signal" for any other.
const char* KV6580InputStatusText(uint8_t code);
// Whether the code is one of those formats rather than "No Signal".
bool KV6580InputHasSignal(uint8_t code);

extern const std::array<const char*, 14> kKV6580ScalingEntries;
extern const std::array<const char*, 2> kKV6580SourceEntries;
extern const std::array<const char*, 2> kKV6580AudioEntries;
extern const std::array<const char*, 2> kKV6580AspectEntries;

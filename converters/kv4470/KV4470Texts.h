#pragma once
// What the KV4470 pages show: the status read-outs and the entries of the pages' lists.

#include "converters/kv4470/KV4470Status.h"

#include <array>
#include <cstdint>
#include <span>

// The SDI input format of a code; "No Signal" for a code without a format.
const char* KV4470InputFormatText(uint8_t code);
// Whether the code is a format of the table above rather than "No Signal".
bool KV4470InputHasSignal(uint8_t code);

// The output format list in force: 23 rows from firmware 44 on, else 16.
std::span<const char* const> KV4470OutputFormatEntries(uint8_t firmwareLo);
// The row of `status.outputFormat` in the list in force; "No Signal" beyond its end.
const char* KV4470OutputFormatText(const KV4470Status& status);

// Read-outs; a value without a text reads as one blank. Some texts end in a blank.
const char* KV4470AvOutputText(uint8_t avOutputType);
const char* KV4470DeEmbedText(uint8_t deEmbedSource);
const char* KV4470EmbedText(uint8_t embedSource);
const char* KV4470ColorSpaceText(uint8_t colorSpace);

// List entries of the setting pages.
extern const std::array<const char*, 4> kKV4470ColorSpaceEntries;
extern const std::array<const char*, 2> kKV4470AvOutputEntries;
extern const std::array<const char*, 8> kKV4470ColourEntries;  // background and text colours
extern const std::array<const char*, 8> kKV4470DeEmbedEntries;
extern const std::array<const char*, 3> kKV4470HdmiAudioSourceEntries;
extern const std::array<const char*, 4> kKV4470HdmiChannelEntries;
extern const std::array<const char*, 3> kKV4470OverlaysEntries;
// The audio page's embedding choices, in row order (its four radio buttons).
extern const std::array<const char*, 4> kKV4470EmbedEntries;

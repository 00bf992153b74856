#pragma once
// What the KV6581 pages show: the status page's read-outs and the output page's lists.

#include <array>
#include <cstdint>

// The output formats of the 24-row list (second firmware byte 17 or more), in row order.
extern const std::array<const char*, 24> kKV6581OutputFormats;
// The output formats of the 16-row list (older firmware), where the row is the device code.
extern const std::array<const char*, 16> kKV6581OutputFormats16;
// The output and overlay pages' other lists, in row order.
extern const std::array<const char*, 2> kKV6581SdiOutputSourceEntries;
extern const std::array<const char*, 3> kKV6581AudioFollowHdmiEntries;  // video from HDMI
extern const std::array<const char*, 3> kKV6581AudioFollowAvEntries;    // video from AV
extern const std::array<const char*, 3> kKV6581OverlaysEntries;
extern const std::array<const char*, 4> kKV6581ImageFlipEntries;
extern const std::array<const char*, 2> kKV6581FreezeEntries;

// Input Source Format: the format code at the input that feeds the SDI output. The AV table
// when `sdiOutputSource` is not 0 ("PAL" .. "PAL-60", else "No Signal"); the HDMI table when
// it is 0 ("480i60" .. "1080p60" for 47..64, "No Signal" for 255, "No Singal" for any other).
const char* KV6581InputFormatText(uint8_t sdiOutputSource, uint8_t inputFormat);
// Whether that input shows a format: "No Signal" and "No Singal" both mean none.
bool KV6581InputHasSignal(uint8_t sdiOutputSource, uint8_t inputFormat);

// Output Source Format: the row's text in the 24-row list from firmware 17 on, else in the
// 16-row list as the status page writes it (some texts end in a blank); "No Signal" for a
// row the list does not have.
const char* KV6581OutputFormatText(uint8_t firmwareLo, uint8_t outputFormat);

// SDI Output Source from: "HDMI", "AV", or an empty text for any other value.
const char* KV6581SdiOutputSourceText(uint8_t sdiOutputSource);

// SDI Audio Source from: "Follow HDMI" or "Follow AV" by the video source, "AES/EBU Audio
// Input", "Analog Audio Input", or an empty text for any other value.
const char* KV6581SdiAudioSourceText(uint8_t sdiOutputSource, uint8_t sdiAudioSource);

#pragma once
// The KV4470's commands. Settings are two-byte command frames (command, value); the name and
// the apply-all are data frames.

#include <cstdint>

constexpr uint8_t kKV4470ReadAll = 0x50;           // value 0; answered with the 0x50 full-state reply
constexpr uint8_t kKV4470SetOutputFormat = 0x51;   // a device format code (KV4470FormatCode)
constexpr uint8_t kKV4470SetDeEmbedSource = 0x52;  // 0..7: SDI channels 1-2 .. 15-16
constexpr uint8_t kKV4470SetEmbedSource = 0x53;    // 0..3: SDI 1-8, SDI 9-16, AES/EBU, analogue
constexpr uint8_t kKV4470SetColorSpace = 0x54;     // 0..3
constexpr uint8_t kKV4470SetAvOutputType = 0x55;   // 0 NTSC, 1 PAL
constexpr uint8_t kKV4470SetOverlays = 0x56;       // 0 ON, 1 OFF, 2 Delay 5 seconds
constexpr uint8_t kKV4470SaveCustom = 0x57;        // 1 or 2: keep the current settings in that slot
constexpr uint8_t kKV4470SetVerticalMargin = 0x58;    // 0..100 percent
constexpr uint8_t kKV4470SetHorizontalMargin = 0x59;  // 0..100 percent
constexpr uint8_t kKV4470SetName = 0x5A;           // data frame: length, name bytes and their zero
constexpr uint8_t kKV4470ApplyAll = 0x5B;          // data frame: the eight setting bytes
constexpr uint8_t kKV4470SetOverlayItem = 0x5C;    // 0x5C..0x61: one overlay item on (1) or off (0)
constexpr int kKV4470OverlayItems = 6;

#pragma once
// The KV6581's commands. Settings travel as extended command frames (command, C9 F0, the
// command again, value); the name and the apply-all travel as long frames.

#include <cstdint>

constexpr uint8_t kKV6581ReadAll = 0x80;            // value 0; answered with the 0x80 full-state reply
constexpr uint8_t kKV6581SetOutputFormat = 0x81;    // a device format code (KV6581FormatCode)
constexpr uint8_t kKV6581SetSdiOutputSource = 0x82; // 0 HDMI, 1 AV
constexpr uint8_t kKV6581SetSdiAudioSource = 0x83;  // 0 follow the video source, 1 AES/EBU, 2 analog
constexpr uint8_t kKV6581SetOverlays = 0x84;        // 0 ON, 1 OFF, 2 Delay 5 seconds
constexpr uint8_t kKV6581SetVerticalMargin = 0x85;  // 0..100
constexpr uint8_t kKV6581SetHorizontalMargin = 0x86;// 0..100
constexpr uint8_t kKV6581SaveToCustom = 0x87;       // 1 or 2: keep the settings as custom setting 1 or 2
constexpr uint8_t kKV6581SetImageFlip = 0x88;       // 0 normal, 1 horizontal, 2 vertical, 3 both
constexpr uint8_t kKV6581SetFreeze = 0x89;          // 0 OFF, 1 ON

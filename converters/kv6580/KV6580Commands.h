#pragma once
// The KV6580's commands. All are two-byte command frames (command, value) except the name,
// which is a data frame.

#include <cstdint>

constexpr uint8_t kKV6580ReadAll = 0xA0;      // value 0; answered with the 0xA0 full-state reply
constexpr uint8_t kKV6580SetName = 0xA1;      // data frame: length, name bytes and their zero
constexpr uint8_t kKV6580SetScaling = 0xA2;   // a KV6580ScalingCodes entry
constexpr uint8_t kKV6580SetSource = 0xA3;    // 0 HDMI, 1 Auto
constexpr uint8_t kKV6580SetAudio = 0xA4;     // 0 Analog Audio, 1 Follow Input
constexpr uint8_t kKV6580SetAspect = 0xA5;    // 0 4:3, 1 16:9

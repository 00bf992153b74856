#pragma once
#include <cstdint>

// Eight bytes of KV6580 state, as the device reports them.
struct KV6580Status {
    uint8_t firmwareHi = 0;
    uint8_t firmwareLo = 0;
    uint8_t inputStatus = 0;
    uint8_t scalingCode = 0;
    uint8_t source = 0;       // 0 HDMI, 1 Auto
    uint8_t audio = 0;        // 0 Analog Audio, 1 Follow Input
    uint8_t aspectRatio = 0;  // 0 4:3, 1 16:9
    uint8_t dipState = 0;     // 1: DIP switches not set to PC control
};
static_assert(sizeof(KV6580Status) == 8);

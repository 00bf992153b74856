#pragma once
#include <cstdint>

// Twelve bytes of KV6581 state, in the order the device and the settings file know them.
struct KV6581Status {
    uint8_t applyMode = 0;  // 0 Auto Apply, 1 Manual Apply
    uint8_t firmwareHi = 0;
    uint8_t firmwareLo = 0;
    uint8_t inputFormat = 0;
    uint8_t outputFormat = 0;  // row of the output format list in force
    uint8_t sdiOutputSource = 0;
    uint8_t sdiAudioSource = 0;
    uint8_t overlays = 0;
    uint8_t verticalMargin = 0;
    uint8_t horizontalMargin = 0;
    uint8_t imageFlip = 0;
    uint8_t freeze = 0;
};
static_assert(sizeof(KV6581Status) == 12);

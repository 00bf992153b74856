#pragma once
#include <array>
#include <cstdint>

// Eighteen bytes of KV4470 state, in the order the device and the settings file know them.
struct KV4470Status {
    uint8_t applyMode = 0;  // 0 Auto Apply, 1 Manual Apply
    uint8_t firmwareHi = 0;
    uint8_t firmwareLo = 0;
    uint8_t inputFormat = 0;
    uint8_t outputFormat = 0;  // row of the output format list in force
    uint8_t deEmbedSource = 0;
    uint8_t embedSource = 0;
    uint8_t colorSpace = 0;
    uint8_t avOutputType = 0;
    uint8_t overlays = 0;
    uint8_t verticalMargin = 0;
    uint8_t horizontalMargin = 0;
    std::array<uint8_t, 6> overlayItems{};
};
static_assert(sizeof(KV4470Status) == 18);

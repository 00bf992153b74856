#pragma once
#include "simulator/ModelDevice.h"

namespace sim {

struct KV6581Settings {
    uint8_t outputCode = 0;  // device format code
    uint8_t sdiOutputSource = 0;
    uint8_t sdiAudioSource = 0;
    uint8_t overlays = 0;
    uint8_t verticalMargin = 0;
    uint8_t horizontalMargin = 0;
    uint8_t imageFlip = 0;
    uint8_t freeze = 0;
};

// A KV6581: extended commands 0x80 to 0x89, the long name (0x8A) and settings (0x8B)
// frames, answered with the 0x80 full-state reply.
class KV6581Device : public ModelDevice<KV6581Settings> {
public:
    using Settings = KV6581Settings;
    KV6581Device();
    uint16_t model() const override;

protected:
    void apply(const uint8_t* frame) override;
    void fillReply(uint8_t* reply) const override;
};

}  // namespace sim

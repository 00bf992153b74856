#pragma once
#include "simulator/ConverterDevice.h"

namespace sim {

// A KV6581: extended commands 0x80 to 0x89, the long name (0x8A) and settings (0x8B)
// frames, answered with the 0x80 full-state reply.
class KV6581Device : public ConverterDevice {
public:
    struct Settings {
        uint8_t outputCode = 0;  // device format code
        uint8_t sdiOutputSource = 0;
        uint8_t sdiAudioSource = 0;
        uint8_t overlays = 0;
        uint8_t verticalMargin = 0;
        uint8_t horizontalMargin = 0;
        uint8_t imageFlip = 0;
        uint8_t freeze = 0;
    };
    KV6581Device();
    uint16_t model() const override { return 2; }
    Settings settings() const;
    void setSettings(const Settings& settings);
    void setInputFormat(uint8_t code);
    Settings customSlot(int slot) const;  // 1 or 2

protected:
    void apply(const uint8_t* frame) override;
    void fillReply(uint8_t* reply) const override;

private:
    Settings settings_;
    uint8_t inputFormat_ = 0;
    std::array<Settings, 2> slots_{};
};

}  // namespace sim

#pragma once
#include "simulator/ConverterDevice.h"

namespace sim {

// A KV4470: two-byte commands 0x50 to 0x61, name (0x5A) and apply-all (0x5B) data frames,
// answered with the 0x50 full-state reply.
class KV4470Device : public ConverterDevice {
public:
    struct Settings {
        uint8_t outputCode = 0;  // device format code
        uint8_t deEmbedSource = 0;
        uint8_t embedSource = 0;
        uint8_t colorSpace = 0;
        uint8_t avOutputType = 0;
        uint8_t overlays = 0;
        uint8_t verticalMargin = 0;
        uint8_t horizontalMargin = 0;
    };
    KV4470Device();
    uint16_t model() const override { return 1; }
    Settings settings() const;
    void setSettings(const Settings& settings);
    void setInputFormat(uint8_t code);
    std::array<uint8_t, 6> overlayItems() const;
    Settings customSlot(int slot) const;  // 1 or 2

protected:
    void apply(const uint8_t* frame) override;
    void fillReply(uint8_t* reply) const override;

private:
    Settings settings_;
    uint8_t inputFormat_ = 0;
    std::array<uint8_t, 6> overlayItems_{};
    std::array<Settings, 2> slots_{};
};

}  // namespace sim

#pragma once
#include "simulator/ModelDevice.h"

namespace sim {

struct KV4470Settings {
    uint8_t outputCode = 0;  // device format code
    uint8_t deEmbedSource = 0;
    uint8_t embedSource = 0;
    uint8_t colorSpace = 0;
    uint8_t avOutputType = 0;
    uint8_t overlays = 0;
    uint8_t verticalMargin = 0;
    uint8_t horizontalMargin = 0;
};

// A KV4470: two-byte commands 0x50 to 0x61, name (0x5A) and apply-all (0x5B) data frames,
// answered with the 0x50 full-state reply.
class KV4470Device : public ModelDevice<KV4470Settings> {
public:
    using Settings = KV4470Settings;
    KV4470Device();
    uint16_t model() const override;
    std::array<uint8_t, 6> overlayItems() const;

protected:
    void apply(const uint8_t* frame) override;
    void fillReply(uint8_t* reply) const override;
    void writeModelState(StateFields& fields) const override;
    void readModelState(const std::string& key, const std::string& value) override;

private:
    std::array<uint8_t, 6> overlayItems_{};
};

}  // namespace sim

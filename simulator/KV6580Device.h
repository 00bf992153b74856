#pragma once
#include "simulator/ConverterDevice.h"

namespace sim {

// A KV6580: two-byte commands 0xA0 to 0xA5 and the name data frame 0xA1, answered with
// the 0xA0 full-state reply, which also reports the DIP-switch position.
class KV6580Device : public ConverterDevice {
public:
    struct Settings {
        uint8_t scalingCode = 0x0F;  // 1080p60
        uint8_t source = 0;
        uint8_t audio = 0;
        uint8_t aspectRatio = 0;
    };
    KV6580Device();
    uint16_t model() const override;
    Settings settings() const;
    void setSettings(const Settings& settings);

protected:
    void apply(const uint8_t* frame) override;
    void fillReply(uint8_t* reply) const override;
    void writeModelState(std::vector<std::pair<std::string, std::string>>& fields) const override;
    void readModelState(const std::string& key, const std::string& value) override;

private:
    Settings settings_;
};

}  // namespace sim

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
// frames, answered with the 0x80 full-state reply. It has an HDMI and an AV input, each
// with the format detected there; the reply reports the one that feeds the SDI output.
// A frame whose extended or long framing is wrong is not applied but answered, as an
// unknown command is.
class KV6581Device : public ModelDevice<KV6581Settings> {
public:
    using Settings = KV6581Settings;
    KV6581Device();
    uint16_t model() const override;

    // Format codes at the two inputs: HDMI codes 47..64 or 255 (no signal), AV codes 0..6.
    void setHdmiInputFormat(uint8_t code);
    void setAvInputFormat(uint8_t code);
    // The reply's input format depends on the source: set the input it belongs to instead.
    void setInputFormat(uint8_t code) = delete;

protected:
    void apply(const uint8_t* frame) override;
    void fillReply(uint8_t* reply) const override;
    void writeModelState(StateFields& fields) const override;
    void readModelState(const std::string& key, const std::string& value) override;

private:
    void applyLongFrame(const uint8_t* frame);
    void applyExtendedCommand(const uint8_t* frame);

    uint8_t hdmiInputFormat_ = 64;  // 1080p60
    uint8_t avInputFormat_ = 0;     // PAL
};

}  // namespace sim

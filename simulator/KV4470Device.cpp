#include "simulator/KV4470Device.h"

namespace sim {

KV4470Device::KV4470Device() { firmwareHi_ = 12, firmwareLo_ = 44; }

std::array<uint8_t, 6> KV4470Device::overlayItems() const {
    std::lock_guard lock(mutex_);
    return overlayItems_;
}

void KV4470Device::apply(const uint8_t* frame) {
    const uint8_t command = frame[17];
    const uint8_t value = frame[18];
    switch (command) {
    case 0x51: settings_.outputCode = value; break;
    case 0x52: settings_.deEmbedSource = value; break;
    case 0x53: settings_.embedSource = value; break;
    case 0x54: settings_.colorSpace = value; break;
    case 0x55: settings_.avOutputType = value; break;
    case 0x56: settings_.overlays = value; break;
    case 0x57: saveToSlot(value); break;
    case 0x58: settings_.verticalMargin = value; break;
    case 0x59: settings_.horizontalMargin = value; break;
    case 0x5A: storeName(frame + 19, value); break;
    case 0x5B:
        if (value == 8) {
            const uint8_t* p = frame + 19;
            settings_ = Settings{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]};
        }
        break;
    default:
        if (command >= 0x5C && command <= 0x61) overlayItems_[command - 0x5C] = value ? 1 : 0;
        break;
    }
}

void KV4470Device::fillReply(uint8_t* reply) const {
    reply[18] = 0x50;
    reply[19] = firmwareHi_;
    reply[20] = firmwareLo_;
    reply[21] = inputFormat_;
    reply[22] = settings_.outputCode;
    reply[23] = settings_.deEmbedSource;
    reply[24] = settings_.embedSource;
    reply[25] = settings_.colorSpace;
    reply[26] = settings_.avOutputType;
    reply[27] = settings_.overlays;
    reply[28] = settings_.verticalMargin;
    reply[29] = settings_.horizontalMargin;
    writeNameField(reply, 30);
}

}  // namespace sim

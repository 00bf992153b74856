#include "simulator/KV6581Device.h"

namespace sim {

KV6581Device::KV6581Device() { firmwareHi_ = 11, firmwareLo_ = 17; }

void KV6581Device::apply(const uint8_t* frame) {
    if (frame[17] == 0x8A && frame[18] == 0xF9 && frame[20] == 0x09) {  // long frames
        const size_t length = frame[19] >= 4 ? frame[19] - 4u : 0u;
        const uint8_t* data = frame + 22;
        if (frame[21] == 0x8A) storeName(data, length);
        if (frame[21] == 0x8B && length == 8)
            settings_ = Settings{data[0], data[1], data[2], data[3], data[4], data[5], data[6], data[7]};
        return;
    }
    const uint8_t command = frame[17];
    if (frame[18] != 0xC9 || frame[19] != 0xF0 || frame[20] != command) return;
    const uint8_t value = frame[21];
    switch (command) {
    case 0x81: settings_.outputCode = value; break;
    case 0x82: settings_.sdiOutputSource = value; break;
    case 0x83: settings_.sdiAudioSource = value; break;
    case 0x84: settings_.overlays = value; break;
    case 0x85: settings_.verticalMargin = value; break;
    case 0x86: settings_.horizontalMargin = value; break;
    case 0x87: saveToSlot(value); break;
    case 0x88: settings_.imageFlip = value; break;
    case 0x89: settings_.freeze = value; break;
    default: break;
    }
}

void KV6581Device::fillReply(uint8_t* reply) const {
    reply[18] = 0x80;
    reply[19] = firmwareHi_;
    reply[20] = firmwareLo_;
    reply[21] = settings_.outputCode;
    reply[22] = inputFormat_;
    reply[23] = settings_.sdiOutputSource;
    reply[24] = settings_.sdiAudioSource;
    reply[25] = settings_.overlays;
    reply[26] = settings_.verticalMargin;
    reply[27] = settings_.horizontalMargin;
    reply[28] = settings_.imageFlip;
    reply[29] = settings_.freeze;
    writeNameField(reply, 30);
}

}  // namespace sim

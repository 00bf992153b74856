#include "simulator/KV6580Device.h"

namespace sim {

KV6580Device::KV6580Device() { firmwareHi_ = 10, firmwareLo_ = 23; }

KV6580Device::Settings KV6580Device::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void KV6580Device::setSettings(const Settings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

void KV6580Device::setInputStatus(uint8_t code) {
    std::lock_guard lock(mutex_);
    inputStatus_ = code;
}

void KV6580Device::apply(const uint8_t* frame) {
    const uint8_t value = frame[18];
    switch (frame[17]) {
    case 0xA1: storeName(frame + 19, value); break;
    case 0xA2: settings_.scalingCode = value; break;
    case 0xA3: settings_.source = value; break;
    case 0xA4: settings_.audio = value; break;
    case 0xA5: settings_.aspectRatio = value; break;
    default: break;
    }
}

void KV6580Device::fillReply(uint8_t* reply) const {
    reply[18] = 0xA0;
    reply[19] = firmwareHi_;
    reply[20] = firmwareLo_;
    reply[21] = inputStatus_;
    reply[22] = settings_.scalingCode;
    reply[23] = settings_.source;
    reply[24] = settings_.audio;
    reply[25] = settings_.aspectRatio;
    reply[26] = pcControl_ ? 0 : 1;
    writeNameField(reply, 27);
}

}  // namespace sim

#include "simulator/KV6580Device.h"

#include "simulator/DeviceState.h"

#include "devicelink/CommandFrame.h"
#include "devicelink/ReplyDispatch.h"
#include "converters/kv6580/KV6580Reply.h"
#include "converters/models/ModelTable.h"

namespace sim {

KV6580Device::KV6580Device() {
    firmwareHi_ = 10, firmwareLo_ = 23;
    inputFormat_ = 18;  // 1080p60
}

uint16_t KV6580Device::model() const { return kModelKV6580; }

KV6580Device::Settings KV6580Device::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void KV6580Device::setSettings(const Settings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

void KV6580Device::apply(const uint8_t* frame) {
    const uint8_t value = frame[frame::kValue];
    switch (frame[frame::kCommand]) {
    case 0xA1: storeName(frame + frame::kData, frame[frame::kDataLength]); break;
    case 0xA2: settings_.scalingCode = value; break;
    case 0xA3: settings_.source = value; break;
    case 0xA4: settings_.audio = value; break;
    case 0xA5: settings_.aspectRatio = value; break;
    // Other commands change nothing, 0xA0 included.
    default: break;
    }
}

void KV6580Device::fillReply(uint8_t* reply) const {
    using namespace kv6580reply;
    reply[kReplyCommandOffset] = kKV6580ReadAll;
    reply[kFirmwareHi] = firmwareHi_;
    reply[kFirmwareLo] = firmwareLo_;
    reply[kInputStatus] = inputFormat_;
    reply[kScalingCode] = settings_.scalingCode;
    reply[kSource] = settings_.source;
    reply[kAudio] = settings_.audio;
    reply[kAspectRatio] = settings_.aspectRatio;
    // The DIP byte runs opposite to the flag: 0 while pcControl_ is set, 1 otherwise.
    reply[kDipState] = pcControl_ ? 0 : 1;
    writeNameField(reply);
}

void KV6580Device::writeModelState(StateFields& fields) const { fields.emplace_back("settings", HexOf(settings_)); }

void KV6580Device::readModelState(const std::string& key, const std::string& value) {
    if (key == "settings") ReadHexOf(value, settings_);
}

}  // namespace sim

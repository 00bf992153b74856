#include "simulator/KV6581Device.h"

#include "devicelink/CommandFrame.h"
#include "devicelink/ReplyDispatch.h"
#include "converters/kv6581/KV6581Reply.h"
#include "converters/models/ModelTable.h"
#include "simulator/OptionText.h"

#include <algorithm>

namespace sim {

KV6581Device::KV6581Device() { firmwareHi_ = 11, firmwareLo_ = 17; }

uint16_t KV6581Device::model() const { return kModelKV6581; }

void KV6581Device::writeModelState(StateFields& fields) const {
    ModelDevice::writeModelState(fields);
    fields.emplace_back("hdmi", std::to_string(hdmiInputFormat_));
    fields.emplace_back("av", std::to_string(avInputFormat_));
}

void KV6581Device::readModelState(const std::string& key, const std::string& value) {
    ModelDevice::readModelState(key, value);
    int code = 0;
    if ((key == "hdmi" || key == "av") && ParseNumber(value, code, 0, 255))
        (key == "hdmi" ? hdmiInputFormat_ : avInputFormat_) = static_cast<uint8_t>(code);
}

void KV6581Device::setHdmiInputFormat(uint8_t code) {
    std::lock_guard lock(mutex_);
    hdmiInputFormat_ = code;
}

void KV6581Device::setAvInputFormat(uint8_t code) {
    std::lock_guard lock(mutex_);
    avInputFormat_ = code;
}

void KV6581Device::apply(const uint8_t* frame) {
    // 0x8A is no extended command: a frame that begins with it is a long frame or nothing.
    if (frame[frame::kLongClass] == kLongFrameClass)
        applyLongFrame(frame);
    else
        applyExtendedCommand(frame);
}

// Class 8A, F9, the length byte (data length + 4), 09, the sub-command, the data. The name's
// data is its bytes and their terminating zero, so the length byte must put that zero last;
// the settings are exactly eight bytes.
void KV6581Device::applyLongFrame(const uint8_t* frame) {
    if (frame[frame::kLongMark] != frame::kLongMarkByte || frame[frame::kLongTag] != frame::kLongTagByte) return;
    const uint8_t lengthField = frame[frame::kLongLength];
    if (lengthField <= frame::kLongLengthExtra) return;
    const size_t length = lengthField - frame::kLongLengthExtra;
    const uint8_t* data = frame + frame::kLongData;
    switch (frame[frame::kLongSubCommand]) {
    case kLongDataSubCommand:
        if (std::find(data, data + length, 0) == data + length - 1) storeName(data, length);
        break;
    case kLongSettingsSubCommand:
        if (length == kLongSettingsSize)
            settings_ = Settings{data[0], data[1], data[2], data[3], data[4], data[5], data[6], data[7]};
        break;
    default: break;
    }
}

// The command, C9 F0, the command again, the value.
void KV6581Device::applyExtendedCommand(const uint8_t* frame) {
    const uint8_t command = frame[frame::kCommand];
    if (frame[frame::kExtMark] != frame::kExtMark1 || frame[frame::kExtMark + 1] != frame::kExtMark2 ||
        frame[frame::kExtCommandAgain] != command)
        return;
    const uint8_t value = frame[frame::kExtValue];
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
    using namespace kv6581reply;
    reply[kReplyCommandOffset] = kKV6581ReadAll;
    reply[kFirmwareHi] = firmwareHi_;
    reply[kFirmwareLo] = firmwareLo_;
    reply[kOutputCode] = settings_.outputCode;
    reply[kInputFormat] = settings_.sdiOutputSource == 0 ? hdmiInputFormat_ : avInputFormat_;
    reply[kSdiOutputSource] = settings_.sdiOutputSource;
    reply[kSdiAudioSource] = settings_.sdiAudioSource;
    reply[kOverlays] = settings_.overlays;
    reply[kVerticalMargin] = settings_.verticalMargin;
    reply[kHorizontalMargin] = settings_.horizontalMargin;
    reply[kImageFlip] = settings_.imageFlip;
    reply[kFreeze] = settings_.freeze;
    writeNameField(reply);
}

}  // namespace sim

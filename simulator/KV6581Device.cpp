#include "simulator/KV6581Device.h"

#include "devicelink/CommandFrame.h"
#include "devicelink/ReplyDispatch.h"
#include "panels/models/KV6581Reply.h"

namespace sim {

KV6581Device::KV6581Device() { firmwareHi_ = 11, firmwareLo_ = 17; }

uint16_t KV6581Device::model() const { return kModelKV6581; }

void KV6581Device::apply(const uint8_t* frame) {
    if (frame[frame::kLongClass] == kLongFrameClass && frame[frame::kLongMark] == frame::kLongMarkByte &&
        frame[frame::kLongTag] == frame::kLongTagByte) {
        const uint8_t lengthField = frame[frame::kLongLength];
        const size_t length = lengthField >= frame::kLongLengthExtra ? lengthField - frame::kLongLengthExtra : 0u;
        const uint8_t* data = frame + frame::kLongData;
        if (frame[frame::kLongSubCommand] == kLongDataSubCommand) storeName(data, length);
        if (frame[frame::kLongSubCommand] == kLongSettingsSubCommand && length == kLongSettingsSize)
            settings_ = Settings{data[0], data[1], data[2], data[3], data[4], data[5], data[6], data[7]};
        return;
    }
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
    reply[kReplyCommandOffset] = kKV6581ReplyCommand;
    reply[kFirmwareHi] = firmwareHi_;
    reply[kFirmwareLo] = firmwareLo_;
    reply[kOutputCode] = settings_.outputCode;
    reply[kInputFormat] = inputFormat_;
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

#include "simulator/KV4470Device.h"

#include "devicelink/CommandFrame.h"
#include "devicelink/ReplyDispatch.h"
#include "converters/kv4470/KV4470Reply.h"
#include "converters/models/ModelTable.h"

namespace sim {

KV4470Device::KV4470Device() { firmwareHi_ = 12, firmwareLo_ = 44; }

uint16_t KV4470Device::model() const { return kModelKV4470; }

std::array<uint8_t, 6> KV4470Device::overlayItems() const {
    std::lock_guard lock(mutex_);
    return overlayItems_;
}

void KV4470Device::apply(const uint8_t* frame) {
    const uint8_t command = frame[frame::kCommand];
    const uint8_t value = frame[frame::kValue];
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
    case 0x5A: storeName(frame + frame::kData, frame[frame::kDataLength]); break;
    case 0x5B:
        // Exactly eight bytes are accepted, one per field in the declaration order of
        // KV4470Settings, so reordering that struct would change what the frame means.
        if (frame[frame::kDataLength] == 8) {
            const uint8_t* p = frame + frame::kData;
            settings_ = Settings{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]};
        }
        break;
    default:
        // The range check keeps the index within the six entries: 0x5C gives 0, 0x61 gives 5. A
        // non-zero value is stored as 1.
        if (command >= 0x5C && command <= 0x61) overlayItems_[command - 0x5C] = value ? 1 : 0;
        break;
    }
}

void KV4470Device::fillReply(uint8_t* reply) const {
    using namespace kv4470reply;
    reply[kReplyCommandOffset] = kKV4470ReadAll;
    reply[kFirmwareHi] = firmwareHi_;
    reply[kFirmwareLo] = firmwareLo_;
    reply[kInputFormat] = inputFormat_;
    reply[kOutputCode] = settings_.outputCode;
    reply[kDeEmbedSource] = settings_.deEmbedSource;
    reply[kEmbedSource] = settings_.embedSource;
    reply[kColorSpace] = settings_.colorSpace;
    reply[kAvOutputType] = settings_.avOutputType;
    reply[kOverlays] = settings_.overlays;
    reply[kVerticalMargin] = settings_.verticalMargin;
    reply[kHorizontalMargin] = settings_.horizontalMargin;
    writeNameField(reply);
}

void KV4470Device::writeModelState(StateFields& fields) const {
    ModelDevice::writeModelState(fields);
    fields.emplace_back("overlay-items", HexOf(overlayItems_));
}

void KV4470Device::readModelState(const std::string& key, const std::string& value) {
    ModelDevice::readModelState(key, value);
    if (key == "overlay-items") ReadHexOf(value, overlayItems_);
}

}  // namespace sim

#include "devicelink/CommandFrame.h"

#include "devicelink/ReportEnvelope.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kArea = envelope::kCommandAreaOffset;  // 17

// Header, a cleared command area, then the caller fills the area and Finish() seals it.
uint8_t* Begin(uint8_t* frame) {
    envelope::WriteHeader(frame, kFrameLengthField);
    std::memset(frame + kArea, 0, kFrameChecksumOffset - kArea);
    return frame + kArea;
}

int Finish(uint8_t* frame) {
    envelope::Seal(frame, kFrameChecksumOffset);
    return kCommandFrameSize;
}

int BuildLongFrame(uint8_t* frame, uint8_t subCommand, const uint8_t* data, size_t length) {
    uint8_t* area = Begin(frame);
    area[0] = kLongFrameClass;
    area[1] = 0xF9;
    area[2] = static_cast<uint8_t>(length + 4);
    area[3] = 0x09;
    area[4] = subCommand;
    if (data && length) std::memcpy(area + 5, data, length);
    return Finish(frame);
}

}  // namespace

uint16_t FrameChecksum(const uint8_t* frame) { return envelope::Sum16(frame, kFrameChecksumOffset); }

int BuildCommandFrame(uint8_t* frame, uint8_t command, uint8_t value) {
    uint8_t* area = Begin(frame);
    area[0] = command;
    area[1] = value;
    return Finish(frame);
}

int BuildExtCommandFrame(uint8_t* frame, uint8_t command, uint8_t value) {
    uint8_t* area = Begin(frame);
    area[0] = command;
    area[1] = 0xC9;
    area[2] = 0xF0;
    area[3] = command;
    area[4] = value;
    return Finish(frame);
}

int BuildDataFrame(uint8_t* frame, uint8_t command, const uint8_t* data, size_t length) {
    length = std::min(length, kDataFrameMax);
    uint8_t* area = Begin(frame);
    area[0] = command;
    area[1] = static_cast<uint8_t>(length);
    if (data && length) std::memcpy(area + 2, data, length);
    return Finish(frame);
}

int BuildLongDataFrame(uint8_t* frame, const uint8_t* data, size_t length) {
    return BuildLongFrame(frame, kLongDataSubCommand, data, std::min(length, kLongDataFrameMax));
}

int BuildLongSettingsFrame(uint8_t* frame, const uint8_t* settings) {
    return BuildLongFrame(frame, kLongSettingsSubCommand, settings, kLongSettingsSize);
}

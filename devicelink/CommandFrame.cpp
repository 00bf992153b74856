#include "devicelink/CommandFrame.h"

#include "devicelink/ReportEnvelope.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kArea = envelope::kCommandAreaOffset;  // 17

// Header and a cleared command area; the caller fills the area and Finish() seals it.
void Begin(uint8_t* frame) {
    envelope::WriteHeader(frame, kFrameLengthField);
    std::memset(frame + kArea, 0, kFrameChecksumOffset - kArea);
}

int Finish(uint8_t* frame) {
    envelope::Seal(frame, kFrameChecksumOffset);
    return kCommandFrameSize;
}

int BuildLongFrame(uint8_t* frame, uint8_t subCommand, const uint8_t* data, size_t length) {
    Begin(frame);
    frame[frame::kLongClass] = kLongFrameClass;
    frame[frame::kLongMark] = frame::kLongMarkByte;
    frame[frame::kLongLength] = static_cast<uint8_t>(length + frame::kLongLengthExtra);
    frame[frame::kLongTag] = frame::kLongTagByte;
    frame[frame::kLongSubCommand] = subCommand;
    if (data && length) std::memcpy(frame + frame::kLongData, data, length);
    return Finish(frame);
}

}  // namespace

uint16_t FrameChecksum(const uint8_t* frame) { return envelope::Sum16(frame, kFrameChecksumOffset); }

int BuildCommandFrame(uint8_t* frame, uint8_t command, uint8_t value) {
    Begin(frame);
    frame[frame::kCommand] = command;
    frame[frame::kValue] = value;
    return Finish(frame);
}

int BuildExtCommandFrame(uint8_t* frame, uint8_t command, uint8_t value) {
    Begin(frame);
    frame[frame::kCommand] = command;
    frame[frame::kExtMark] = frame::kExtMark1;
    frame[frame::kExtMark + 1] = frame::kExtMark2;
    frame[frame::kExtCommandAgain] = command;
    frame[frame::kExtValue] = value;
    return Finish(frame);
}

int BuildDataFrame(uint8_t* frame, uint8_t command, const uint8_t* data, size_t length) {
    length = std::min(length, kDataFrameMax);
    Begin(frame);
    frame[frame::kCommand] = command;
    frame[frame::kDataLength] = static_cast<uint8_t>(length);
    if (data && length) std::memcpy(frame + frame::kData, data, length);
    return Finish(frame);
}

int BuildLongDataFrame(uint8_t* frame, const uint8_t* data, size_t length) {
    return BuildLongFrame(frame, kLongDataSubCommand, data, std::min(length, kLongDataFrameMax));
}

int BuildLongSettingsFrame(uint8_t* frame, const uint8_t* settings) {
    return BuildLongFrame(frame, kLongSettingsSubCommand, settings, kLongSettingsSize);
}

#include "devicelink/CommandFrame.h"

#include "devicelink/ReportEnvelope.h"

#include <algorithm>

namespace {

// A frame with its header and a cleared command area; the builder fills the area and
// Finish() seals it.
CommandFrame Begin() {
    CommandFrame frame;
    envelope::WriteHeader(frame.bytes.data(), kFrameLengthField);
    return frame;
}

CommandFrame Finish(CommandFrame frame) {
    envelope::Seal(frame.bytes.data(), kFrameChecksumOffset);
    return frame;
}

void Put(CommandFrame& frame, size_t offset, std::span<const uint8_t> data) {
    std::copy(data.begin(), data.end(), frame.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

CommandFrame BuildLongFrame(uint8_t subCommand, std::span<const uint8_t> data) {
    CommandFrame frame = Begin();
    frame.bytes[frame::kLongClass] = kLongFrameClass;
    frame.bytes[frame::kLongMark] = frame::kLongMarkByte;
    frame.bytes[frame::kLongLength] = static_cast<uint8_t>(data.size() + frame::kLongLengthExtra);
    frame.bytes[frame::kLongTag] = frame::kLongTagByte;
    frame.bytes[frame::kLongSubCommand] = subCommand;
    Put(frame, frame::kLongData, data);
    return Finish(frame);
}

}  // namespace

uint16_t FrameChecksum(const CommandFrame& frame) { return envelope::Sum16(frame.bytes.data(), kFrameChecksumOffset); }

CommandFrame BuildCommandFrame(uint8_t command, uint8_t value) {
    CommandFrame frame = Begin();
    frame.bytes[frame::kCommand] = command;
    frame.bytes[frame::kValue] = value;
    return Finish(frame);
}

CommandFrame BuildExtCommandFrame(uint8_t command, uint8_t value) {
    CommandFrame frame = Begin();
    frame.bytes[frame::kCommand] = command;
    frame.bytes[frame::kExtMark] = frame::kExtMark1;
    frame.bytes[frame::kExtMark + 1] = frame::kExtMark2;
    frame.bytes[frame::kExtCommandAgain] = command;
    frame.bytes[frame::kExtValue] = value;
    return Finish(frame);
}

CommandFrame BuildDataFrame(uint8_t command, std::span<const uint8_t> data) {
    data = data.first(std::min(data.size(), kDataFrameMax));
    CommandFrame frame = Begin();
    frame.bytes[frame::kCommand] = command;
    frame.bytes[frame::kDataLength] = static_cast<uint8_t>(data.size());
    Put(frame, frame::kData, data);
    return Finish(frame);
}

CommandFrame BuildLongDataFrame(std::span<const uint8_t> data) {
    return BuildLongFrame(kLongDataSubCommand, data.first(std::min(data.size(), kLongDataFrameMax)));
}

CommandFrame BuildLongSettingsFrame(std::span<const uint8_t, kLongSettingsSize> settings) {
    return BuildLongFrame(kLongSettingsSubCommand, settings);
}

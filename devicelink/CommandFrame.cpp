/*
 * Builds the control panel's output reports. Each builder starts from a zero-filled frame, writes
 * the header, fills the command area from byte 17 and seals the frame last. The command, extended,
 * data and long layouts share that area and the sealing step, so they differ only in the bytes
 * between header and checksum.
 */
#include "devicelink/CommandFrame.h"

#include "devicelink/ReportEnvelope.h"

#include <algorithm>

namespace {

// A builder starts from a cleared frame, writes the header with Begin(), fills the command
// area and seals the frame with Finish().
void Begin(CommandFrame& frame) { envelope::WriteHeader(frame.bytes.data(), kFrameLengthField); }

// Must be the last step: the checksum covers bytes 0 to 529, so a byte changed there afterwards
// would no longer match it.
void Finish(CommandFrame& frame) { envelope::Seal(frame.bytes.data(), kFrameChecksumOffset); }

// Does no bounds check; callers limit the data so that it ends before the checksum at 530.
void Put(CommandFrame& frame, size_t offset, std::span<const uint8_t> data) {
    std::copy(data.begin(), data.end(), frame.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

CommandFrame BuildLongFrame(uint8_t subCommand, std::span<const uint8_t> data) {
    CommandFrame frame;
    Begin(frame);
    frame.bytes[frame::kLongClass] = kLongFrameClass;
    frame.bytes[frame::kLongMark] = frame::kLongMarkByte;
    // The length counts four bytes more than the data: the eight settings give 12.
    frame.bytes[frame::kLongLength] = static_cast<uint8_t>(data.size() + frame::kLongLengthExtra);
    frame.bytes[frame::kLongTag] = frame::kLongTagByte;
    frame.bytes[frame::kLongSubCommand] = subCommand;
    Put(frame, frame::kLongData, data);
    Finish(frame);
    return frame;
}

}  // namespace

uint16_t FrameChecksum(const CommandFrame& frame) { return envelope::Sum16(frame.bytes.data(), kFrameChecksumOffset); }

CommandFrame BuildCommandFrame(uint8_t command, uint8_t value) {
    CommandFrame frame;
    Begin(frame);
    frame.bytes[frame::kCommand] = command;
    frame.bytes[frame::kValue] = value;
    Finish(frame);
    return frame;
}

CommandFrame BuildExtCommandFrame(uint8_t command, uint8_t value) {
    CommandFrame frame;
    Begin(frame);
    // Command 0x89 with value 1 puts 89 C9 F0 89 01 at bytes 17 to 21.
    frame.bytes[frame::kCommand] = command;
    frame.bytes[frame::kExtMark] = frame::kExtMark1;
    frame.bytes[frame::kExtMark + 1] = frame::kExtMark2;
    frame.bytes[frame::kExtCommandAgain] = command;
    frame.bytes[frame::kExtValue] = value;
    Finish(frame);
    return frame;
}

CommandFrame BuildDataFrame(uint8_t command, std::span<const uint8_t> data) {
    // The cap keeps the checksum field clear: data starts at 19, and 19 + 511 = 530.
    data = data.first(std::min(data.size(), kDataFrameMax));
    CommandFrame frame;
    Begin(frame);
    frame.bytes[frame::kCommand] = command;
    frame.bytes[frame::kDataLength] = static_cast<uint8_t>(data.size());
    Put(frame, frame::kData, data);
    Finish(frame);
    return frame;
}

CommandFrame BuildLongDataFrame(std::span<const uint8_t> data) {
    // Long data starts three bytes later, at 22, so its cap is three lower: 22 + 508 = 530.
    return BuildLongFrame(kLongDataSubCommand, data.first(std::min(data.size(), kLongDataFrameMax)));
}

CommandFrame BuildLongSettingsFrame(std::span<const uint8_t, kLongSettingsSize> settings) {
    // The span's fixed size of eight is checked by the type, so no cap is needed here.
    return BuildLongFrame(kLongSettingsSubCommand, settings);
}

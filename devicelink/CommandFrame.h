#pragma once
// The control panel's output report, a value of the envelope's report size (577 bytes), and
// its five builders. Each builder returns a finished frame: header, command area, checksum,
// end marker and zero fill.

#include "devicelink/ReportEnvelope.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// One output report as it goes on the wire; its size is the envelope's, shared with the
// upgrade tool's reports.
struct CommandFrame {
    std::array<uint8_t, envelope::kReportSize> bytes{};
};

// Where the builders put their bytes: the command area starts at byte 17.
namespace frame {
// Command frame: command, value.
constexpr size_t kCommand = 17;
constexpr size_t kValue = 18;
// Data frame: command, length, data.
constexpr size_t kDataLength = 18;
constexpr size_t kData = 19;
// Extended command frame: command, C9 F0, the command again, value.
constexpr size_t kExtMark = 18;
constexpr size_t kExtCommandAgain = 20;
constexpr size_t kExtValue = 21;
constexpr uint8_t kExtMark1 = 0xC9;
constexpr uint8_t kExtMark2 = 0xF0;
// Long frame: class 8A, F9, length (data + 4), 09, sub-command, data.
constexpr size_t kLongClass = 17;
constexpr size_t kLongMark = 18;
constexpr size_t kLongLength = 19;
constexpr size_t kLongTag = 20;
constexpr size_t kLongSubCommand = 21;
constexpr size_t kLongData = 22;
constexpr uint8_t kLongMarkByte = 0xF9;
constexpr uint8_t kLongTagByte = 0x09;
constexpr uint8_t kLongLengthExtra = 4;
}  // namespace frame
constexpr size_t kFrameLengthField = 532;
constexpr size_t kFrameChecksumOffset = 530;
constexpr size_t kDataFrameMax = 511;
constexpr size_t kLongDataFrameMax = 508;
constexpr size_t kLongSettingsSize = 8;
constexpr uint8_t kLongFrameClass = 0x8A;
constexpr uint8_t kLongDataSubCommand = 0x8A;
constexpr uint8_t kLongSettingsSubCommand = 0x8B;

// The 16-bit sum of bytes 0 to 529 that the frame stores at 530.
uint16_t FrameChecksum(const CommandFrame& frame);

CommandFrame BuildCommandFrame(uint8_t command, uint8_t value);
CommandFrame BuildExtCommandFrame(uint8_t command, uint8_t value);
// Data beyond 511 bytes (long frames: 508) is left out.
CommandFrame BuildDataFrame(uint8_t command, std::span<const uint8_t> data);
CommandFrame BuildLongDataFrame(std::span<const uint8_t> data);
CommandFrame BuildLongSettingsFrame(std::span<const uint8_t, kLongSettingsSize> settings);

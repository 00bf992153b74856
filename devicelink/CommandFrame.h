#pragma once
// The control panel's 577-byte output report and its five builders. Every builder sets all
// 577 bytes of the buffer and returns the number of bytes to send (always 577).

#include "devicelink/ReportEnvelope.h"

#include <cstddef>
#include <cstdint>

// The report size of the envelope: one constant for every frame of both programs.
constexpr int kCommandFrameSize = static_cast<int>(envelope::kReportSize);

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

uint16_t FrameChecksum(const uint8_t* frame);

int BuildCommandFrame(uint8_t* frame, uint8_t command, uint8_t value);
int BuildExtCommandFrame(uint8_t* frame, uint8_t command, uint8_t value);
int BuildDataFrame(uint8_t* frame, uint8_t command, const uint8_t* data, size_t length);
int BuildLongDataFrame(uint8_t* frame, const uint8_t* data, size_t length);
int BuildLongSettingsFrame(uint8_t* frame, const uint8_t* settings);

#pragma once
// The control panel's 577-byte output report and its five builders. Every builder sets all
// 577 bytes of the buffer and returns the number of bytes to send (always 577).

#include <cstddef>
#include <cstdint>

constexpr int kCommandFrameSize = 577;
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

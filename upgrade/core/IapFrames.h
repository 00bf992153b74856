#pragma once
// The two output reports of the upgrade protocol. Both use the shared report envelope
// (577 bytes, A5 6C, length field, 81 01 03, 16-bit additive checksum, end marker 0xAE).

#include "devicelink/ReportEnvelope.h"

#include <cstddef>
#include <cstdint>

namespace flashlane {

constexpr size_t kIapReportSize = envelope::kReportSize;
constexpr size_t kIapMaxBlockData = 512;
constexpr size_t kIapCommandOffset = 17;
constexpr size_t kIapBlockNumberOffset = 8;
constexpr size_t kIapDataOffset = 18;

// Command bytes.
namespace iap {
constexpr uint8_t kMcuVersion = 0x15;
constexpr uint8_t kFpgaVersion = 0x46;
constexpr uint8_t kMcuEnter = 0x02;   // the converter restarts into its loader
constexpr uint8_t kMcuStart = 0x10;
constexpr uint8_t kMcuBlock = 0x11;   // blocks numbered from 1
constexpr uint8_t kMcuEnd = 0x13;
constexpr uint8_t kMcuFinish = 0x14;
constexpr uint8_t kFpgaBegin = 0x42;
constexpr uint8_t kFpgaPrepare = 0x45;
constexpr uint8_t kFpgaErase = 0x40;  // answered slowly
constexpr uint8_t kFpgaBlock = 0x41;  // blocks numbered from 0
constexpr uint8_t kFpgaFinish = 0x43;
}  // namespace iap

// Fills `buffer` (577 bytes) with the command report for `command`. Returns 577.
size_t BuildIapCommandFrame(uint8_t* buffer, uint8_t command);

// Fills `buffer` (577 bytes) with a block report: `n` data bytes (at most 512; more are
// cut to 512) with the block number in bytes 8 and 9; length field n + 20, checksum at
// 18 + n. Returns 577.
size_t BuildIapBlockFrame(uint8_t* buffer, uint8_t command, uint16_t blockNumber, const uint8_t* data, size_t n);

}  // namespace flashlane

#pragma once
// The envelope shared by every output report of both programs: report ID, magic, length
// field, fixed header, a 16-bit additive checksum, the end marker and zero fill to 577 bytes.

#include <cstddef>
#include <cstdint>

namespace envelope {

constexpr size_t kReportSize = 577;
constexpr size_t kMagicOffset = 1;        // A5 6C
constexpr size_t kLengthOffset = 3;       // little-endian, bytes from offset 1 through the end marker
constexpr size_t kHeaderOffset = 5;       // 81 01 03
constexpr size_t kCommandAreaOffset = 17;
constexpr uint8_t kMagic1 = 0xA5;
constexpr uint8_t kMagic2 = 0x6C;
constexpr uint8_t kEndMarker = 0xAE;

// 16-bit sum of `count` bytes, each unsigned, wrapping modulo 65536.
uint16_t Sum16(const uint8_t* bytes, size_t count);

// Writes bytes 0 to 16: report ID 0, magic, the length field, 81 01 03 and nine zeros.
void WriteHeader(uint8_t* report, uint16_t lengthField);

// Stores the checksum of bytes 0 .. checksumOffset-1 at checksumOffset (low byte first),
// the end marker after it, and zeros up to the end of the 577-byte report.
void Seal(uint8_t* report, size_t checksumOffset);

// True when the report is 577 bytes with magic, a checksum that matches its length field
// and the end marker where that field puts it.
bool IsWellFormed(const uint8_t* report, size_t size);

}  // namespace envelope

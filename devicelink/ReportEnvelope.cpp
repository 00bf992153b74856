/*
 * Builds and checks the fixed-size report frame. WriteHeader clears and fills the bytes before the
 * command area, and Seal has to come last, because its checksum covers everything in front of it.
 * Seal does not touch the length field, so the value given to WriteHeader must already equal
 * checksumOffset + 2, or IsWellFormed looks for the end marker in the wrong place.
 */
#include "devicelink/ReportEnvelope.h"

#include <cstring>

namespace envelope {

uint16_t Sum16(const uint8_t* bytes, size_t count) {
    uint16_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum = static_cast<uint16_t>(sum + bytes[i]);
    return sum;
}

void WriteHeader(uint8_t* report, uint16_t lengthField) {
    std::memset(report, 0, kCommandAreaOffset);
    report[kMagicOffset] = kMagic1;
    report[kMagicOffset + 1] = kMagic2;
    report[kLengthOffset] = static_cast<uint8_t>(lengthField & 0xFF);
    report[kLengthOffset + 1] = static_cast<uint8_t>(lengthField >> 8);
    report[kHeaderOffset] = 0x81;
    report[kHeaderOffset + 1] = 0x01;
    report[kHeaderOffset + 2] = 0x03;
}

void Seal(uint8_t* report, size_t checksumOffset) {
    const uint16_t sum = Sum16(report, checksumOffset);
    report[checksumOffset] = static_cast<uint8_t>(sum & 0xFF);
    report[checksumOffset + 1] = static_cast<uint8_t>(sum >> 8);
    report[checksumOffset + 2] = kEndMarker;
    // The checksum offset may be at most 574; beyond that the subtraction wraps. IsWellFormed
    // rejects a nonzero byte after the marker.
    std::memset(report + checksumOffset + 3, 0, kReportSize - (checksumOffset + 3));
}

bool IsWellFormed(const uint8_t* report, size_t size) {
    if (size != kReportSize) return false;
    if (report[kMagicOffset] != kMagic1 || report[kMagicOffset + 1] != kMagic2) return false;
    const size_t length = report[kLengthOffset] | (report[kLengthOffset + 1] << 8);
    // The length counts offset 1 through the end marker; the checksum sits just before it.
    if (length < 20 || length > 532) return false;
    // Counting from offset 1 makes the length equal to the marker's own offset: length 20 puts the
    // marker at 20, the checksum at 18 and 19, and sums bytes 0 to 17.
    const size_t endMarker = length;
    const size_t checksumOffset = endMarker - 2;
    if (report[endMarker] != kEndMarker) return false;
    const uint16_t stored = static_cast<uint16_t>(report[checksumOffset] | (report[checksumOffset + 1] << 8));
    if (stored != Sum16(report, checksumOffset)) return false;
    for (size_t i = endMarker + 1; i < kReportSize; ++i)
        if (report[i] != 0) return false;
    return true;
}

}  // namespace envelope

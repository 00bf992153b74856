/*
 * Builds both upgrade reports in the caller's 577-byte buffer. The order matters: the zero fill
 * would wipe earlier writes, and sealing adds the checksum, so the fields must be in place by
 * then.
 */
#include "upgrade/core/IapFrames.h"

#include "devicelink/ReportEnvelope.h"

#include <algorithm>
#include <cstring>

namespace flashlane {

size_t BuildIapCommandFrame(uint8_t* buffer, uint8_t command) {
    // A command report is a block report with 512 zero bytes of data and no block number.
    std::memset(buffer, 0, kIapReportSize);
    envelope::WriteHeader(buffer, static_cast<uint16_t>(kIapMaxBlockData + 20));
    buffer[kIapCommandOffset] = command;
    envelope::Seal(buffer, kIapDataOffset + kIapMaxBlockData);
    return kIapReportSize;
}

size_t BuildIapBlockFrame(uint8_t* buffer, uint8_t command, uint16_t blockNumber, const uint8_t* data, size_t n) {
    n = std::min(n, kIapMaxBlockData);
    std::memset(buffer, 0, kIapReportSize);
    // A last block of 100 bytes gets length 120 and is sealed at offset 118.
    envelope::WriteHeader(buffer, static_cast<uint16_t>(n + 20));
    // Low byte first: block 300 (0x012C) is sent as 2C 01.
    buffer[kIapBlockNumberOffset] = static_cast<uint8_t>(blockNumber & 0xFF);
    buffer[kIapBlockNumberOffset + 1] = static_cast<uint8_t>(blockNumber >> 8);
    buffer[kIapCommandOffset] = command;
    if (n > 0) std::memcpy(buffer + kIapDataOffset, data, n);
    envelope::Seal(buffer, kIapDataOffset + n);
    return kIapReportSize;
}

}  // namespace flashlane

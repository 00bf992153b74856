#pragma once
// What the HID capabilities say about input reports, read from a report descriptor.

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

struct InputReportCaps {
    int inputReportLength = 0;  // longest input report in bytes, report ID byte included
    bool numberedReports = false;  // the device puts a report ID in front of its reports
};

// Walks the descriptor's main and global items; nullopt when it is malformed, declares no
// input report, or declares one too long to measure in an int.
std::optional<InputReportCaps> ParseInputReportCaps(std::span<const uint8_t> descriptor);

}  // namespace platform

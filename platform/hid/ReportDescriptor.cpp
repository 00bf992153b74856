#include "platform/hid/ReportDescriptor.h"

#include <climits>
#include <map>
#include <vector>

namespace platform {

namespace {

// The global items that matter here; Push saves them all and Pop restores them all.
struct GlobalState {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

// The most bits one report may hold: its length in bytes, report ID included, must be an int.
constexpr uint64_t kMaxReportBits = (static_cast<uint64_t>(INT_MAX) - 1) * 8;

}  // namespace

std::optional<InputReportCaps> ParseInputReportCaps(std::span<const uint8_t> descriptor) {
    GlobalState global;
    std::vector<GlobalState> globalStack;
    std::map<uint32_t, uint64_t> inputBits;  // per report ID
    InputReportCaps caps;

    size_t i = 0;
    while (i < descriptor.size()) {
        const uint8_t prefix = descriptor[i];
        if (prefix == 0xFE) {  // long item: size in the next byte, skipped
            if (i + 2 >= descriptor.size()) return std::nullopt;
            i += 3 + descriptor[i + 1];
            continue;
        }
        const size_t sizeCode = prefix & 0x03;
        const size_t dataSize = sizeCode == 3 ? 4 : sizeCode;
        if (i + 1 + dataSize > descriptor.size()) return std::nullopt;
        uint32_t data = 0;
        for (size_t b = 0; b < dataSize; ++b) data |= static_cast<uint32_t>(descriptor[i + 1 + b]) << (8 * b);
        const uint8_t tag = prefix & 0xFC;
        switch (tag) {
        case 0x74: global.reportSize = data; break;   // Report Size
        case 0x94: global.reportCount = data; break;  // Report Count
        case 0x84:                                    // Report ID
            global.reportId = data;
            caps.numberedReports = true;
            break;
        case 0xA4: globalStack.push_back(global); break;  // Push
        case 0xB4:                                        // Pop
            if (!globalStack.empty()) {
                global = globalStack.back();
                globalStack.pop_back();
            }
            break;
        case 0x80: {  // Input; both factors are below 2^32, so their product fits
            const uint64_t bits = static_cast<uint64_t>(global.reportSize) * global.reportCount;
            uint64_t& total = inputBits[global.reportId];
            if (bits > kMaxReportBits - total) return std::nullopt;  // no report is that long
            total += bits;
            break;
        }
        default: break;
        }
        i += 1 + dataSize;
    }
    if (inputBits.empty()) return std::nullopt;
    uint64_t longest = 0;
    for (const auto& [id, bits] : inputBits) longest = std::max(longest, (bits + 7) / 8);
    // The report ID byte is counted whether or not the device sends one (0 then).
    caps.inputReportLength = static_cast<int>(longest + 1);
    return caps;
}

}  // namespace platform

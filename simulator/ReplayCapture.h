#pragma once
// The reading of a trace (platform::ReportTrace) as a capture to replay: the devices its DEV
// lines name, in their order, and for each device its exchanges: an OUT report with the IN
// reports of the same device that followed it before its next OUT. A capture is outside input
// (a user's file): every line is checked, and a malformed one is refused with its number.

#include "platform/hid/HidBackend.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct CapturedExchange {
    std::vector<uint8_t> out;
    std::vector<std::vector<uint8_t>> in;
};

struct CapturedDevice {
    platform::HidInterfaceInfo info;
    std::vector<CapturedExchange> exchanges;  // in the capture's order
    // The longest IN report (a hidraw read returns whole reports), or nullopt when there is none.
    std::optional<int> longestIn;
};

struct Capture {
    std::vector<CapturedDevice> devices;
};

// Reads the text of a capture. Empty lines and lines starting with '#' are passed over; IN
// reports that came before any OUT of their device are passed over too (nothing asked for
// them). A second DEV line for a path keeps the first one's description. nullopt with `error`
// ("line N: why") for a malformed line, a report of a path no DEV line named before it, or a
// capture without a device.
std::optional<Capture> ReadCapture(std::string_view text, std::string& error);

}  // namespace sim

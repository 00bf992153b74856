#pragma once
// The reading of a trace (platform::ReportTrace) as a capture to replay: the devices its DEV
// lines name, in their order, for each device its exchanges (an OUT report with the IN reports
// of the same device that followed it before its next OUT), and when each device comes and
// goes: a DEV or GONE line belongs to the last OUT before it that reached a device, and the
// devices listed before the first OUT are there from the start. A path named again after its
// GONE line is another device. A capture is outside input (a user's file): every line is
// checked, and a malformed one is refused with its number.

#include "platform/hid/HidBackend.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A device of the capture (its index in Capture::devices) plugged or unplugged.
struct DeviceEvent {
    bool plug = true;  // else unplugged
    size_t device = 0;
};

struct CapturedExchange {
    std::vector<uint8_t> out;
    std::vector<std::vector<uint8_t>> in;
    // What came and went after this OUT report, before the next one that reached a device.
    std::vector<DeviceEvent> then;
};

struct CapturedDevice {
    platform::HidInterfaceInfo info;
    std::vector<CapturedExchange> exchanges;  // in the capture's order
    // The longest IN report (a hidraw read returns whole reports), or nullopt when there is none.
    std::optional<int> longestIn;
};

struct Capture {
    std::vector<CapturedDevice> devices;
    // What came and went before the first OUT report, in order.
    std::vector<DeviceEvent> atStart;
};

// Reads the text of a capture. Empty lines and lines starting with '#' are passed over; IN
// reports that came before any OUT of their device are passed over too (nothing asked for
// them), and so are OUT reports to a device after its GONE line (the write failed: the device
// was gone), OUT reports marked "failed" or "timed-out" (they had not reached the device; one
// marked "late" did, and is an exchange) and IN reports marked "dropped" (the program never
// read them; they still count for the longest report). A second DEV line for a plugged path keeps the first one's description. nullopt
// with `error` ("line N: why") for a malformed line, a report or GONE line of a path no DEV line
// named before it, a second GONE line without a DEV line between, or a capture without a device.
std::optional<Capture> ReadCapture(std::string_view text, std::string& error);

}  // namespace sim

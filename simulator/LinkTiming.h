#pragma once
// How long the USB link takes a simulated device's reports: the time an output report stays
// in the driver before its write completes, and the time a reply takes to come back.

#include <chrono>

namespace sim {

struct LinkTiming {
    std::chrono::milliseconds writeStall{0};  // per output report
    std::chrono::milliseconds replyDelay{0};  // per input report
};

// USB full speed: one 64-byte packet per frame each way. A 577-byte report goes out in 10
// packets, the reply comes back in one. `packet` is the frame time (1 ms; 0 for a link that
// takes no time).
constexpr LinkTiming FullSpeedLink(std::chrono::milliseconds packet = std::chrono::milliseconds(1)) {
    return {10 * packet, 1 * packet};
}

}  // namespace sim

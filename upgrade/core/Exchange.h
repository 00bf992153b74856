#pragma once
// One report out, one input report back, on the link's handles.

#include "upgrade/core/UpgradeLink.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace flashlane {

// Writes the 577-byte `frame` and waits up to `limit` for one input report in
// link.receiveBuffer. Returns the number of bytes received, 0 when nothing came (no handle,
// write refused or stuck, read failed, time up). clearFirst zeroes receiveBuffer first.
//
// Input already waiting before the write (a late reply to an earlier, abandoned report) is
// dropped, so it never counts as this report's reply. The input monitor reads nothing
// while the exchange runs. A write or read that the handle refuses while the link is
// connected counts as removal of the device: `onLinkLost` is called (UI thread) and the
// exchange returns 0 at once. `keepAlive` runs at least every `slice` while waiting.
struct ExchangeOptions {
    std::chrono::milliseconds limit{2000};
    std::chrono::milliseconds writeLimit{1000};
    std::chrono::milliseconds slice{50};
    std::function<void()> keepAlive;
    std::function<void()> onLinkLost;
};
int ExchangeReport(UpgradeLink& link, const uint8_t* frame, bool clearFirst, const ExchangeOptions& options);

// True when count is not 0 and receiveBuffer bytes 1 and 2 are A5 6C.
bool IsIapAck(const UpgradeLink& link, int count);

}  // namespace flashlane

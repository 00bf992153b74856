#pragma once
// One report out, one input report back, on the link's handles.

#include "upgrade/core/OwedReplies.h"
#include "upgrade/core/UpgradeLink.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace flashlane {

// Writes the 577-byte `frame` and waits up to `limit` for one input report in
// link.receiveBuffer. Returns the number of bytes received, 0 when nothing came (no handle,
// write refused or stuck, read failed, time up). clearFirst zeroes receiveBuffer first.
//
// A late reply to an earlier report never counts as this report's reply: input already
// waiting before the write is dropped, and a reply that comes during the wait but is not of
// the kind `expect` while one of its kind is owed to an exchange that gave up (a version
// reply while a step waits for its acknowledgement) is dropped too, and the wait goes on.
// An exchange that gives up owes its kind of reply. The input monitor reads nothing
// while the exchange runs; a caller that still has to look at the reply holds a
// UpgradeLink::MonitorPause of its own until it is done with it. A write or read that the
// handle refuses while the link is connected counts as removal of the device:
// `onLinkLost` is called with the generation of the connection whose handles failed, and
// the exchange returns 0 at once.
struct ExchangeOptions {
    std::chrono::milliseconds limit{2000};
    std::chrono::milliseconds writeLimit{1000};
    ReplyKind expect = ReplyKind::Any;
    std::function<void(uint64_t generation)> onLinkLost;
};
int ExchangeReport(UpgradeLink& link, const uint8_t* frame, bool clearFirst, const ExchangeOptions& options);

// The bytes an acknowledgement needs: the report ID and the two magic bytes.
constexpr int kIapAckLength = 3;

// True when `count` bytes arrived, enough to hold bytes 1 and 2, and receiveBuffer bytes 1
// and 2 are A5 6C. A shorter reply is no acknowledgement, whatever the buffer still holds.
bool IsIapAck(const UpgradeLink& link, int count);

}  // namespace flashlane

#include "upgrade/core/Exchange.h"

#include "upgrade/core/IapFrames.h"

#include <algorithm>
#include <span>

namespace flashlane {

using Clock = std::chrono::steady_clock;

namespace {

void LinkLost(UpgradeLink& link, const ExchangeOptions& options) {
    if (link.connected.load() == 1 && options.onLinkLost) options.onLinkLost();
}

}  // namespace

int ExchangeReport(UpgradeLink& link, const uint8_t* frame, bool clearFirst, const ExchangeOptions& options) {
    UpgradeLink::MonitorPause pause(link);
    const auto read = link.readHandle();
    const auto write = link.writeHandle();
    if (!read || !write) return 0;  // nothing can be sent, or no reply can be read

    // A reply that came after its report was given up on must not answer this one.
    read->discardPendingInput();

    switch (write->write(std::span<const uint8_t>(frame, kIapReportSize), options.writeLimit)) {
    case platform::IoStatus::Ok:
        link.writeStuck.store(false);
        link.signalWriteCompleted();
        break;
    case platform::IoStatus::TimedOut:
        link.writeStuck.store(true);
        return 0;  // stuck on its way to the device: the step has failed
    case platform::IoStatus::Failed:
        // Refused: the device is gone, unless an earlier write is still stuck.
        if (!link.writeStuck.load()) LinkLost(link, options);
        return 0;
    }

    if (clearFirst) link.receiveBuffer.fill(0);
    const auto deadline = Clock::now() + options.limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        const auto wait = std::clamp(left, std::chrono::milliseconds(0), options.slice);
        const int n = read->read(std::span<uint8_t>(link.receiveBuffer), wait);
        if (n > 0) return n;
        if (n < 0) {
            // Cancelled by a disconnect or removal, or refused: the device is gone.
            LinkLost(link, options);
            return 0;
        }
        if (Clock::now() >= deadline) return 0;
        if (options.keepAlive) options.keepAlive();
    }
}

bool IsIapAck(const UpgradeLink& link, int count) {
    return count != 0 && link.receiveBuffer[1] == 0xA5 && link.receiveBuffer[2] == 0x6C;
}

}  // namespace flashlane

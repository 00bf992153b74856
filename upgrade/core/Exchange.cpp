#include "upgrade/core/Exchange.h"

#include "upgrade/core/IapFrames.h"

#include <span>

namespace flashlane {

namespace {

void LinkLost(const UpgradeLink& link, const ExchangeOptions& options, uint64_t generation) {
    if (link.connected.load() == 1 && options.onLinkLost) options.onLinkLost(generation);
}

}  // namespace

int ExchangeReport(UpgradeLink& link, const uint8_t* frame, bool clearFirst, const ExchangeOptions& options) {
    UpgradeLink::MonitorPause pause(link);
    const auto handles = link.handles();
    if (!handles.read || !handles.write) return 0;  // nothing can be sent, or no reply can be read

    // A reply that came after its report was given up on must not answer this one.
    handles.read->discardPendingInput();

    switch (handles.write->write(std::span<const uint8_t>(frame, kIapReportSize), options.writeLimit)) {
    case platform::IoStatus::Ok:
        link.writeStuck.store(false);
        link.signalWriteCompleted();
        break;
    case platform::IoStatus::TimedOut:
        link.writeStuck.store(true);
        return 0;  // stuck on its way to the device: the step has failed
    case platform::IoStatus::Failed:
        // Refused: the device is gone, unless an earlier write is still stuck.
        if (!link.writeStuck.load()) LinkLost(link, options, handles.generation);
        return 0;
    }

    if (clearFirst) link.receiveBuffer.fill(0);
    const int n = handles.read->read(std::span<uint8_t>(link.receiveBuffer), options.limit);
    if (n < 0) {
        // Cancelled by a disconnect or removal, or refused: the device is gone.
        LinkLost(link, options, handles.generation);
        return 0;
    }
    return n;
}

bool IsIapAck(const UpgradeLink& link, int count) {
    return count >= kIapAckLength && link.receiveBuffer[1] == 0xA5 && link.receiveBuffer[2] == 0x6C;
}

}  // namespace flashlane

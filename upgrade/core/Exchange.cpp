#include "upgrade/core/Exchange.h"

#include "platform/Trace.h"
#include "upgrade/core/IapFrames.h"

#include <span>

namespace flashlane {

namespace {

using Clock = std::chrono::steady_clock;

// More reports than a hidraw node queues: a device that keeps sending cannot hold the
// exchange up.
constexpr int kMostWaitingReports = 64;

void LinkLost(const UpgradeLink& link, const ExchangeOptions& options, uint64_t generation) {
    if (link.connected.load() == 1 && options.onLinkLost) options.onLinkLost(generation);
}

const char* KindText(ReplyKind kind) {
    return kind == ReplyKind::Acknowledgement ? "an acknowledgement" : "a version reply";
}

// What came before the report went out answers an earlier one: dropped. While replies are
// owed, it is read first (and so traced), so that what came is owed no more.
void DropWaitingInput(UpgradeLink& link, platform::HidHandle& read) {
    if (link.owedReplies.none()) {
        read.discardPendingInput();
        return;
    }
    std::array<uint8_t, kReceiveBufferSize> scratch{};
    for (int i = 0; i < kMostWaitingReports; ++i) {
        const int n = read.read(std::span<uint8_t>(scratch), std::chrono::milliseconds(0));
        if (n <= 0) return;
        link.owedReplies.settle(KindOfReply(scratch.data(), n));
    }
}

}  // namespace

int ExchangeReport(UpgradeLink& link, const uint8_t* frame, bool clearFirst, const ExchangeOptions& options) {
    UpgradeLink::MonitorPause pause(link);
    const auto handles = link.handles();
    if (!handles.read || !handles.write) return 0;  // nothing can be sent, or no reply can be read

    DropWaitingInput(link, *handles.read);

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

    const auto deadline = Clock::now() + options.limit;
    for (;;) {
        if (clearFirst) link.receiveBuffer.fill(0);
        const auto left = std::max(Clock::duration::zero(), deadline - Clock::now());
        const int n =
            handles.read->read(std::span<uint8_t>(link.receiveBuffer), std::chrono::ceil<std::chrono::milliseconds>(left));
        if (n < 0) {
            // Cancelled by a disconnect or removal, or refused: the device is gone.
            LinkLost(link, options, handles.generation);
            return 0;
        }
        if (n == 0) {
            link.owedReplies.owe(options.expect);  // it may still come, to a later exchange
            return 0;
        }
        const ReplyKind arrived = KindOfReply(link.receiveBuffer.data(), n);
        if (!link.owedReplies.isLateReply(options.expect, arrived)) return n;
        platform::Trace("dropped a late reply to an earlier report: %s while %s was awaited\n", KindText(arrived),
                        KindText(options.expect));
    }
}

bool IsIapAck(const UpgradeLink& link, int count) {
    return count >= kIapAckLength && link.receiveBuffer[1] == 0xA5 && link.receiveBuffer[2] == 0x6C;
}

}  // namespace flashlane

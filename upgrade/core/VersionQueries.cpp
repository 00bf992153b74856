#include "upgrade/core/VersionQueries.h"

#include "upgrade/core/Exchange.h"
#include "upgrade/core/IapFrames.h"
#include "upgrade/core/OutcomeTexts.h"

namespace flashlane {

namespace {

bool MayQuery(const ToolContext& context, QueryOrigin origin) {
    const UpgradeLink& link = context.link;
    if (link.connected.load() == 0 || !link.writeHandleValid()) return false;
    if (origin == QueryOrigin::Button && context.state.upgrading) return false;
    // OnUpgrade sets transferBusy before it queries, so its own query must get past this check.
    return origin == QueryOrigin::Upgrade || link.transferBusy.load() != 1;
}

int Query(ToolContext& context, uint8_t command) {
    uint8_t frame[kIapReportSize];
    BuildIapCommandFrame(frame, command);
    ExchangeOptions options;
    options.limit = context.timing.replyLimit;
    options.expect = ReplyKind::Version;  // a late acknowledgement is no version
    options.writeLimit = context.timing.writeLimit;
    options.onLinkLost = context.onLinkLost;
    return ExchangeReport(context.link, frame, true, options);
}

}  // namespace

std::string McuVersionText(uint8_t byte1, uint8_t byte2) { return McuVersionText(McuVersion{byte1, byte2}); }

std::string FpgaVersionText(uint8_t byte1) { return FpgaVersionText(FpgaVersion{byte1}); }

bool QueryMcuVersion(ToolContext& context, QueryOrigin origin) {
    if (!MayQuery(context, origin)) return false;
    // The reply is the query's until it has been read: the input monitor waits.
    UpgradeLink::MonitorPause pause(context.link);
    const int received = Query(context, iap::kMcuVersion);
    std::optional<McuVersion> version;
    if (received > 0) {
        version = McuVersion{context.link.receiveBuffer[1], context.link.receiveBuffer[2]};
        context.state.mcuIapMode = version->inLoader() ? 0xFF : 0;
    }
    context.state.mcuVersion = version;
    if (context.observer) context.observer->mcuVersionRead(version);
    context.ui.setMcuVersionText(McuVersionText(version));
    return true;
}

bool QueryFpgaVersion(ToolContext& context) {
    if (!MayQuery(context, QueryOrigin::Button)) return false;
    UpgradeLink::MonitorPause pause(context.link);
    const int received = Query(context, iap::kFpgaVersion);
    std::optional<FpgaVersion> version;
    if (received > 0) version = FpgaVersion{context.link.receiveBuffer[1]};
    context.state.fpgaVersion = version;
    if (context.observer) context.observer->fpgaVersionRead(version);
    context.ui.setFpgaVersionText(FpgaVersionText(version));
    return true;
}

}  // namespace flashlane

#include "upgrade/core/VersionQueries.h"

#include "upgrade/core/Exchange.h"
#include "upgrade/core/IapFrames.h"

#include <cstdio>

namespace flashlane {

namespace {

bool MayQuery(const ToolContext& context, QueryOrigin origin) {
    const UpgradeLink& link = context.link;
    if (link.connected.load() == 0 || !link.writeHandleValid()) return false;
    if (origin == QueryOrigin::Button && context.state.upgrading) return false;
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

std::string McuVersionText(uint8_t byte1, uint8_t byte2) {
    char text[64];
    if (byte1 == 0xFF)
        std::snprintf(text, sizeof text, "MCU current version:V0.%d", byte2);
    else
        std::snprintf(text, sizeof text, "MCU current version:V%d.%d", byte1 / 10, byte1 % 10);
    return text;
}

std::string FpgaVersionText(uint8_t byte1) {
    char text[64];
    std::snprintf(text, sizeof text, "FPGA current version:V%d.%d ", byte1 / 10, byte1 % 10);
    return text;
}

bool QueryMcuVersion(ToolContext& context, QueryOrigin origin) {
    if (!MayQuery(context, origin)) return false;
    // The reply is the query's until it has been read: the input monitor waits.
    UpgradeLink::MonitorPause pause(context.link);
    const int received = Query(context, iap::kMcuVersion);
    if (received > 0) {
        const uint8_t v = context.link.receiveBuffer[1];
        context.state.mcuIapMode = v == 0xFF ? 0xFF : 0;
        context.ui.setMcuVersionText(McuVersionText(v, context.link.receiveBuffer[2]));
    } else {
        context.ui.setMcuVersionText("Read MCU version error!");
    }
    return true;
}

bool QueryFpgaVersion(ToolContext& context) {
    if (!MayQuery(context, QueryOrigin::Button)) return false;
    UpgradeLink::MonitorPause pause(context.link);
    const int received = Query(context, iap::kFpgaVersion);
    context.ui.setFpgaVersionText(received > 0 ? FpgaVersionText(context.link.receiveBuffer[1])
                                               : "Read FPGA version error");
    return true;
}

}  // namespace flashlane

#include "upgrade/core/UpgradeProcedure.h"

#include "platform/ConversationLock.h"
#include "platform/Trace.h"
#include "upgrade/core/DeviceConnection.h"
#include "upgrade/core/Exchange.h"
#include "upgrade/core/IapFrames.h"
#include "upgrade/core/VersionQueries.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace flashlane {

using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kStarted = "升级开始";
constexpr const char* kRunning = "升级中...";
constexpr const char* kImageDone = "升级成功";
constexpr const char* kFileEndsEarly = "The upgrade file ends before the image's data";

// One upgrade's traffic: every step is one report and must be acknowledged.
class StepRunner {
public:
    explicit StepRunner(ToolContext& context) : context_(context) {}

    // Sends the report in frame_ and returns the number of bytes received. Every step
    // starts with a cleared receive buffer: a short reply cannot pass on bytes of the one
    // before. A step waits for an acknowledgement: a late version reply is not its reply.
    int exchange(std::chrono::milliseconds limit) {
        ExchangeOptions options;
        options.limit = limit;
        options.expect = ReplyKind::Acknowledgement;
        options.writeLimit = context_.timing.writeLimit;
        options.onLinkLost = context_.onLinkLost;
        return ExchangeReport(context_.link, frame_, true, options);
    }

    bool command(uint8_t command, bool slow = false) {
        if (!mayGoOn(command)) return false;
        BuildIapCommandFrame(frame_, command);
        return acknowledged(exchange(slow ? context_.timing.slowReplyLimit : context_.timing.replyLimit));
    }

    // Returns the number of bytes received; *acked tells whether it was an acknowledgement.
    int block(uint8_t command, uint16_t number, const uint8_t* data, int n, bool* acked) {
        *acked = false;
        if (!mayGoOn(command)) return 0;
        BuildIapBlockFrame(frame_, command, number, data, static_cast<size_t>(n));
        const int received = exchange(context_.timing.replyLimit);
        *acked = acknowledged(received);
        if (*acked && context_.observer) context_.observer->blockAcknowledged(n);
        return received;
    }

    void log(const char* text) { context_.ui.AppendLog(text, true, true); }

    // The fixed wait before the converter is looked for again.
    void wait(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

private:
    // Whether the reply of `received` bytes acknowledges the step; if not, why not.
    bool acknowledged(int received) {
        if (IsIapAck(context_.link, received)) return true;
        FailureCause& cause = context_.state.outcome.cause;
        if (cause == FailureCause::LoaderNotFound) return false;  // what made the step fail
        if (received > 0)
            cause = FailureCause::NotAcknowledged;
        else
            cause = context_.link.connected.load() == 0 ? FailureCause::LinkLost : FailureCause::NoReply;
        return false;
    }

    // Tells the observer of the step; false when the upgrade is to stop before it.
    bool mayGoOn(uint8_t command) {
        if (context_.stopRequested && context_.stopRequested()) {
            context_.state.outcome.cause = FailureCause::Stopped;
            return false;
        }
        if (context_.observer) context_.observer->stepStarting(command);
        return true;
    }

    ToolContext& context_;
    uint8_t frame_[kIapReportSize];
};

void Tick(ToolContext& context, ProgressTicker& ticker) { context.ui.setProgressPosition(ticker.tick()); }

// The package ends before what the upgrade reads next: logged, and the cause of the failure.
void PackageEndsEarly(ToolContext& context) {
    context.ui.AppendLog(kFileEndsEarly, true, true);
    context.state.outcome.cause = FailureCause::PackageEndsEarly;
}

// Reads the next chunk; false (with the reason logged) when the file ends before it.
bool NextChunk(ToolContext& context, PackageReader& package, uint8_t* chunk, int& remaining, int& n) {
    const int want = remaining < static_cast<int>(kChunkSize) ? remaining : static_cast<int>(kChunkSize);
    n = package.ReadImageChunk(chunk, remaining);
    if (n != want) {
        PackageEndsEarly(context);
        return false;
    }
    remaining -= n;
    return true;
}

int FpgaSequence(ToolContext& context, PackageReader& package, const SingleFileInfo& record, ProgressTicker& ticker) {
    if (context.state.mcuIapMode == 0xFF) {
        platform::Trace("IAP error \n");
        if (!package.SkipImageData(record)) {
            PackageEndsEarly(context);
            return iap::kFpgaBlock;
        }
        if (context.observer) context.observer->imageSkipped(record);
        return kUpgradeOk;
    }
    StepRunner steps(context);
    Tick(context, ticker);
    platform::Trace("fpga 1 \n");
    if (!steps.command(iap::kFpgaBegin)) return iap::kFpgaBegin;
    steps.log(kStarted);
    Tick(context, ticker);

    platform::Trace("fpga 2 \n");
    if (!steps.command(iap::kFpgaPrepare)) return iap::kFpgaPrepare;
    steps.log(kRunning);
    Tick(context, ticker);

    platform::Trace("fpga 3 \n");
    const auto t0 = Clock::now();
    if (!steps.command(iap::kFpgaErase, true)) return iap::kFpgaErase;
    steps.log(kRunning);
    platform::Trace("dwSpaceTime = %d ms \n",
                    static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count()));
    platform::Trace("fpga 4 \n");

    uint8_t chunk[kChunkSize];
    int remaining = record.size;
    uint16_t number = 0;
    while (remaining > 0) {
        int n = 0;
        if (!NextChunk(context, package, chunk, remaining, n)) return iap::kFpgaBlock;
        platform::Trace("tempLen = %d \n", remaining);
        bool acked = false;
        if (steps.block(iap::kFpgaBlock, number++, chunk, n, &acked) == 0) platform::Trace("ERROR  41\n");
        if (!acked) return iap::kFpgaBlock;
        steps.log(kRunning);
        Tick(context, ticker);
    }

    platform::Trace("fpga 5 \n");
    if (!steps.command(iap::kFpgaFinish)) return iap::kFpgaFinish;
    steps.log(kImageDone);
    Tick(context, ticker);
    platform::Trace("fpga over \n");
    return kUpgradeOk;
}

int McuSequence(ToolContext& context, PackageReader& package, const SingleFileInfo& record, ProgressTicker& ticker) {
    StepRunner steps(context);
    platform::Trace("mcu 1\n");
    if (!steps.command(iap::kMcuEnter)) return iap::kMcuEnter;
    // The converter restarts into its loader and comes back as a new device: leaving the
    // bus now is no disconnect.
    context.link.expectDeparture();
    context.state.outcome.switchedToLoader = true;
    steps.log(kStarted);
    Tick(context, ticker);
    bool found = false;
    if (context.findLoader) {
        found = context.findLoader(context);
    } else {
        steps.wait(context.timing.rescanWait);
        found = ScanAndOpenDevice(context, ScanVariant::Rescan);
    }
    // Not found: the next step goes out on no device and fails, for this reason.
    if (!found) context.state.outcome.cause = FailureCause::LoaderNotFound;

    platform::Trace("mcu 2\n");
    if (!steps.command(iap::kMcuStart, true)) return iap::kMcuStart;
    steps.log(kRunning);
    platform::Trace("mcu 3 \n");
    Tick(context, ticker);

    if (!context.packageBytes) {
        // The package must still be there; the data keep coming from the first opening.
        PackageReader again;
        if (!again.open(context.state.packagePath)) {
            context.state.outcome.cause = FailureCause::PackageGone;
            return kErrorReopenPackage;
        }
    }

    uint8_t chunk[kChunkSize];
    int remaining = record.size;
    uint16_t number = 0;
    while (remaining > 0) {
        int n = 0;
        if (!NextChunk(context, package, chunk, remaining, n)) return iap::kMcuBlock;
        bool acked = false;
        steps.block(iap::kMcuBlock, ++number, chunk, n, &acked);
        if (!acked) return iap::kMcuBlock;
        steps.log(kRunning);
        Tick(context, ticker);
    }

    platform::Trace("mcu  4\n");
    if (!steps.command(iap::kMcuEnd)) return iap::kMcuEnd;
    steps.log(kRunning);
    Tick(context, ticker);

    platform::Trace("mcu  5\n");
    if (!steps.command(iap::kMcuFinish)) return iap::kMcuFinish;
    steps.log(kImageDone);
    Tick(context, ticker);
    platform::Trace("mcu  over \n");
    return kUpgradeOk;
}

// Ends an upgrade: the package closed, the buttons work again, and the end told as a value
// to the observer and, in its own words, to the window.
void End(ToolContext& context, PackageReader& package, UpgradeEnd end) {
    package.close();
    context.link.transferBusy.store(0);
    UpgradeOutcome& outcome = context.state.outcome;
    outcome.end = end;
    if (end != UpgradeEnd::Failed) outcome.cause = FailureCause::None;
    if (context.observer) context.observer->upgradeEnded(outcome);
    ShowOutcome(context.ui, outcome);
}

// A package that cannot be upgraded from: the reason in the trace, and as the outcome.
void RefusePackage(ToolContext& context, PackageReader& package, const std::string& reason) {
    platform::Trace("%s\n", RefusalText(reason).c_str());
    context.state.outcome.refusal = reason;
    End(context, package, UpgradeEnd::PackageRefused);
}

}  // namespace

bool HasPackageExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    return dot != std::string::npos && name.compare(dot, 4, ".fpk") == 0;
}

int UpgradeImage(ToolContext& context, PackageReader& package, const SingleFileInfo& record, ProgressTicker& ticker) {
    ++context.state.outcome.image;
    if (context.observer) context.observer->imageStarting(record);
    return KindOf(record) == ImageKind::Mcu ? McuSequence(context, package, record, ticker)
                                            : FpgaSequence(context, package, record, ticker);
}

void OnUpgrade(ToolContext& context, const std::string& packagePath) {
    UpgradeLink& link = context.link;
    UpgradeUi& ui = context.ui;
    if (link.connected.load() == 0 || !link.writeHandleValid() || link.transferBusy.load() == 1) return;
    if (context.state.upgrading.exchange(true)) return;
    // The converter stays this program's from the first report to the end, its restart into
    // the loader included: the loader comes back on the same USB port, under this lock.
    const auto conversation = platform::HeldConversationLock(link.devicePath());
    struct Running {
        std::atomic<bool>& flag;
        ~Running() { flag = false; }
    } running{context.state.upgrading};

    context.state.outcome = UpgradeOutcome{};
    ui.setMcuVersionText(" ");
    ui.setFpgaVersionText(" ");
    link.transferBusy.store(1);
    context.state.packagePath = packagePath;

    PackageReader package;
    if (!HasPackageExtension(context.state.packagePath)) {
        End(context, package, UpgradeEnd::BadExtension);
        return;
    }
    if (context.packageBytes) {
        package.openBytes(context.packageBytes);
    } else if (!package.open(context.state.packagePath)) {
        const platform::FileKind kind = package.openedKind();
        if (kind != platform::FileKind::Missing && kind != platform::FileKind::Regular) {
            // Opening a FIFO or a device could wait for ever; a directory is no package.
            RefusePackage(context, package, std::string("it is ") + platform::FileKindText(kind) + ", not a file");
            return;
        }
        platform::Trace("Open file failure\n");
        End(context, package, UpgradeEnd::PackageUnopenable);
        return;
    }
    // A damaged package is refused before anything is sent to the converter.
    if (const auto fault = CheckPackage(package.stream())) {
        RefusePackage(context, package, *fault);
        return;
    }

    int code = kUpgradeOk;
    {
        // No input report goes to the monitor while the images are written.
        UpgradeLink::MonitorPause pause(link);
        ui.setProgressPosition(20);
        if (!package.ReadPackageHeader(context.state.header)) {  // cut short since the check
            RefusePackage(context, package, "the header ends early");
            return;
        }
        QueryMcuVersion(context, QueryOrigin::Upgrade);
        context.state.outcome.mcuBefore = context.state.mcuVersion;
        ui.setProgressPosition(30);
        ProgressTicker ticker;
        for (int i = 0; i < context.state.header.count && i < kRecordSlots && code == kUpgradeOk; ++i) {
            SingleFileInfo& slot = context.state.records[static_cast<size_t>(i)];
            if (!package.ReadImageRecord(slot)) {
                // Cut short since the check: fails like the data that are missing.
                PackageEndsEarly(context);
                code = iap::kFpgaBlock;
                break;
            }
            code = UpgradeImage(context, package, slot, ticker);
        }
    }

    if (code != kUpgradeOk) {
        context.state.outcome.code = code;
        End(context, package, UpgradeEnd::Failed);
        return;
    }
    platform::Trace("all file send ok \n");
    ui.setProgressPosition(100);
    End(context, package, UpgradeEnd::Done);
}

}  // namespace flashlane

// upgrade: a firmware package written into every converter named, side by side, each on a
// thread and an upgrade object of its own, each found again after its restart on its own USB
// port. The package is read and checked once, before anything is sent to any converter.

#include "cli/Commands.h"
#include "cli/FirmwareAccess.h"
#include "cli/HexText.h"
#include "cli/InterruptWatch.h"
#include "cli/PackageSummary.h"
#include "cli/ParallelRuns.h"
#include "cli/UpgradeBoard.h"
#include "cli/WatchedProgress.h"
#include "upgrade/core/UpgradeProcedure.h"

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

bool AnyModel(uint16_t) { return true; }

// Of the devices that may be converters in their loader, those under the loader's own IDs,
// and those under the converters' IDs that answer from their loader (asked side by side, a
// tenth of a second each): a device of no known model that does not is none (`--all`).
std::vector<ConverterInfo> AnsweringLoaders(Session& session, std::vector<ConverterInfo> candidates) {
    flashlane::UpgradeTiming timing = session.options().upgradeTiming.value_or(flashlane::UpgradeTiming{});
    timing.replyLimit = std::min(timing.replyLimit, flashlane::UpgradeTiming::ms(100));
    std::vector<char> keep(candidates.size(), 0);
    RunInParallel(candidates.size(), session.options().jobs, [&](size_t i) {
        if (candidates[i].loaderIds) {
            keep[i] = 1;
            return;
        }
        FirmwareAccess probe(session.access().backend());
        probe.setTiming(timing);
        OpenFailure failure;
        keep[i] = probe.open(candidates[i].path, failure) && probe.queryMcuVersion() && probe.answeredFromLoader();
    });
    std::vector<ConverterInfo> loaders;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (keep[i]) loaders.push_back(std::move(candidates[i]));
    return loaders;
}

// The devices the upgrade may be written into: the converters of the scan, then the devices
// in their loader. Without -d the one converter, or the one loader when no converter is there;
// --all every converter and every loader.
std::optional<std::vector<const ConverterInfo*>> ChooseTargets(Session& session, std::vector<ConverterInfo>& devices) {
    if (!session.scan()) return std::nullopt;
    devices = session.access().converters();
    const Options& options = session.options();
    if (options.all || !options.devices.empty() || devices.empty()) {
        FirmwareAccess firmware(session.access().backend());
        std::vector<ConverterInfo> loaders = firmware.loaders(devices, static_cast<int>(devices.size()) + 1);
        if (options.all) {
            loaders = AnsweringLoaders(session, std::move(loaders));
            int number = static_cast<int>(devices.size());
            for (ConverterInfo& loader : loaders) loader.number = ++number;
        }
        for (ConverterInfo& loader : loaders) devices.push_back(std::move(loader));
    }
    if (options.all && devices.empty()) {
        session.fail(ExitStatus::NoSuchConverter, "no converter is connected");
        return std::nullopt;
    }
    return session.targets(false, AnyModel, devices);
}

// What the converter holds after an upgrade that ended early, as far as the reports that
// went out tell: the images before the one under way are written in full.
std::string LeftBehind(const UpgradeResult& result, const UpgradeProgress& progress, const std::string& package) {
    if (result.inLoader)
        return "; the converter is left in its loader: finish with korventa upgrade -d loader " + package;
    if (progress.fpgaImageTouched()) return "; the FPGA image may be left partly written: run the upgrade again";
    if (!progress.transferStarted()) return "";
    const int written = progress.imagesWritten();
    if (written == 0) return "; nothing was written to the converter";
    return "; nothing of image " + std::to_string(progress.image()) + "/" + std::to_string(progress.images()) +
           " was written, " + (written == 1 ? "the image" : std::to_string(written) + " images") + " before it " +
           (written == 1 ? "was" : "were") + " written in full";
}

ExitStatus StatusOf(UpgradeEnd end) {
    switch (end) {
    case UpgradeEnd::Done: return ExitStatus::Done;
    case UpgradeEnd::PackageRefused: return ExitStatus::PackageRefused;
    case UpgradeEnd::PackageUnreadable: return ExitStatus::FileError;
    case UpgradeEnd::StepFailed: return ExitStatus::UpgradeFailed;
    case UpgradeEnd::ConverterGone: return ExitStatus::ConverterGone;
    case UpgradeEnd::Stopped: return ExitStatus::Stopped;
    }
    return ExitStatus::UpgradeFailed;
}

// How the upgrades show their progress.
enum class Shown { Line, Lines, Board, Json };

struct Batch {
    const std::string& package;
    std::shared_ptr<const std::string> bytes;
    int64_t total = 0;
    int images = 0;
    Shown shown = Shown::Line;
    std::FILE* out = stdout;
    UpgradeBoard* board = nullptr;
    bool several = false;
};

// One converter's upgrade, on its own thread; its outcome goes into its part of the run.
void UpgradeOne(Session& session, const Batch& batch, ConverterRun& run) {
    const ConverterInfo& device = run.info();
    const std::string who = Session::Describe(device);
    nlohmann::json entry = Session::Entry(device);
    // Every entry has the upgrade's fields, also when it never began (not opened, not started).
    entry["code"] = nullptr;
    entry["tool-message"] = nullptr;
    entry["left-in-loader"] = false;
    InterruptWatch* watch = InterruptWatch::Instance();
    using State = UpgradeBoard::RowState;
    const auto ended = [&](State state, const std::string& text) {
        if (batch.board) batch.board->end(run.index(), text, state);
    };
    // After a first Ctrl-C no upgrade starts.
    if (watch && watch->interrupted()) {
        run.finish(entry, ExitStatus::Stopped, "upgrade not started: Ctrl-C was pressed");
        ended(State::Stopped, "not started (Ctrl-C)");
        return;
    }
    if (batch.board) batch.board->say(run.index(), "reading its firmware version");

    FirmwareAccess firmware(session.access().backend());
    if (session.options().upgradeTiming) firmware.setTiming(*session.options().upgradeTiming);
    if (session.options().loaderWait) firmware.setLoaderWait(*session.options().loaderWait);
    firmware.setPackageBytes(batch.bytes);
    OpenFailure failure;
    if (!firmware.open(device.path, failure)) {
        const std::string error = "the converter " + Session::OpenFailureText(failure);
        run.finish(entry, Session::OpenFailureStatus(failure), error);
        ended(State::Failed, error);
        return;
    }

    std::unique_ptr<WatchedProgress> progress;
    switch (batch.shown) {
    case Shown::Json:
        progress = std::make_unique<WatchedProgress>(stderr, progress_events::Converter{device.number, device.path},
                                                     batch.total, batch.images);
        break;
    case Shown::Board:
        progress = std::make_unique<WatchedProgress>(*batch.board, run.index(), batch.total, batch.images);
        break;
    case Shown::Line:
    case Shown::Lines:
        progress = std::make_unique<WatchedProgress>(batch.out, batch.shown == Shown::Line && ::isatty(::fileno(batch.out)) == 1,
                                                     batch.total, batch.images);
        if (batch.shown == Shown::Lines) {
            progress->setLabel(who);
            std::fprintf(batch.out, "%s: started\n", who.c_str());
            std::fflush(batch.out);
        }
        break;
    }
    if (batch.several) progress->setWho(who);
    // The second Ctrl-C stops every upgrade before its next report; after the first, one that
    // has not yet sent a report that changes its converter stops before it does.
    const auto stop = [watch, &progress] {
        return watch && (watch->stopRequested() || (watch->interrupted() && !progress->transferStarted()));
    };
    const UpgradeResult result = firmware.upgrade(batch.package, progress.get(), stop,
                                                  [&progress](const std::string& text) { progress->note(text); });
    progress->disarm();
    progress->finish();
    firmware.close();

    if (result.mcuBefore) entry["mcu-before"] = result.mcuBefore->text();
    entry["code"] = result.code ? nlohmann::json(HexText(static_cast<uint32_t>(result.code), 4)) : nlohmann::json(nullptr);
    entry["tool-message"] = result.toolText;
    entry["left-in-loader"] = result.inLoader && result.end != UpgradeEnd::Done;
    if (result.end == UpgradeEnd::Done) {
        if (batch.shown == Shown::Line)
            std::fprintf(batch.out, "%s\n", result.toolText.c_str());
        else if (batch.shown == Shown::Lines)
            std::fprintf(batch.out, "%s: done: %s\n", who.c_str(), result.toolText.c_str());
        std::fflush(batch.out);
        ended(State::Done, "done: " + result.toolText);
        run.finish(entry, ExitStatus::Done);
        return;
    }
    std::string error, shortly;
    if (result.end == UpgradeEnd::Stopped && !progress->transferStarted()) {
        error = shortly = "upgrade not started: Ctrl-C was pressed";
    } else if (result.end == UpgradeEnd::Stopped) {
        error = "upgrade stopped (" + result.toolText + ")" + LeftBehind(result, *progress, batch.package);
        shortly = std::string("stopped") + (result.inLoader ? ", left in its loader" : "");
    } else if (result.code) {
        shortly = "failed at step " + HexText(static_cast<uint32_t>(result.code), 4) + ": " + result.reason;
        error = "upgrade " + shortly + " (" + result.toolText + ")" + LeftBehind(result, *progress, batch.package);
    } else {
        error = shortly = result.reason;
    }
    if (batch.shown == Shown::Lines) {
        std::fprintf(batch.out, "%s: %s\n", who.c_str(), shortly.c_str());
        std::fflush(batch.out);
    }
    ended(result.end == UpgradeEnd::Stopped ? State::Stopped : State::Failed, shortly);
    run.finish(entry, StatusOf(result.end), error);
}

// "Upgraded 7 of 8 converters; 1 failed."
std::string Summary(const Session::Runs& runs) {
    size_t done = 0, stopped = 0, failed = 0;
    for (const auto& run : runs) {
        if (run->status() == ExitStatus::Done)
            ++done;
        else if (run->status() == ExitStatus::Stopped)
            ++stopped;
        else
            ++failed;
    }
    std::string text = "Upgraded " + std::to_string(done) + " of " + std::to_string(runs.size()) + " converters";
    if (failed) text += "; " + std::to_string(failed) + " failed";
    if (stopped) text += "; " + std::to_string(stopped) + " stopped or not started";
    return text + ".";
}

}  // namespace

void RunUpgrade(Session& session) {
    const std::string& package = session.options().words.front();
    // The tool's checks of the package, read once, before any converter is looked at.
    Batch batch{package};
    const PackageSummary summary = SummarisePackage(package, &batch.bytes);
    session.document()["package"] = package;
    if (!summary.accepted) {
        session.fail(summary.unreadable ? ExitStatus::FileError : ExitStatus::PackageRefused,
                     package + ": " + summary.reason);
        return;
    }
    if (!flashlane::HasPackageExtension(package)) {
        // The tool clears the path field and says nothing; korventa says why.
        session.fail(ExitStatus::PackageRefused, package + ": the package's name does not end in \".fpk\"");
        return;
    }
    std::vector<ConverterInfo> devices;
    const auto targets = ChooseTargets(session, devices);
    if (!targets || targets->empty()) return;

    int jobs = session.options().jobs;
    batch.several = targets->size() > 1;
    if (batch.several) {
        // Each converter is found again after its restart on the USB port it left. Without the
        // ports, two restarting at once could not be told apart: one after the other, each
        // restarting converter is the only new device.
        bool portsKnown = true;
        for (const ConverterInfo* device : *targets) portsKnown = portsKnown && !device->port.empty();
        if (!portsKnown && jobs != 1) {
            std::fprintf(stderr,
                         "korventa: the converters' USB ports cannot be read from sysfs, so several converters "
                         "cannot be upgraded at once; they are upgraded one after another\n");
            jobs = 1;
        }
    }

    for (const PackageImage& image : summary.images) batch.total += image.size;
    batch.images = static_cast<int>(summary.images.size());
    batch.out = session.json() ? stderr : stdout;
    const bool terminal = ::isatty(::fileno(batch.out)) == 1;
    if (session.options().progress == "json")
        batch.shown = Shown::Json;
    else if (!batch.several)
        batch.shown = Shown::Line;
    else if (terminal && UpgradeBoard::Fits(batch.out, targets->size()))
        batch.shown = Shown::Board;
    else
        batch.shown = Shown::Lines;

    if (batch.several)
        std::fprintf(batch.out, "Upgrading %zu converters with %s: %zu image(s), %lld bytes each\n", targets->size(),
                     package.c_str(), summary.images.size(), static_cast<long long>(batch.total));
    else
        std::fprintf(batch.out, "Upgrading %s with %s: %zu image(s), %lld bytes\n",
                     Session::Describe(*targets->front()).c_str(), package.c_str(), summary.images.size(),
                     static_cast<long long>(batch.total));
    std::fflush(batch.out);

    // Shared with the Ctrl-C watch's thread, which may still be showing a text on it when the
    // batch has ended.
    std::shared_ptr<UpgradeBoard> board;
    InterruptWatch* watch = InterruptWatch::Instance();
    if (batch.shown == Shown::Board) {
        std::vector<std::string> labels;
        for (const ConverterInfo* device : *targets) labels.push_back(Session::Describe(*device));
        board = std::make_shared<UpgradeBoard>(batch.out, labels);
        batch.board = board.get();
        if (watch) watch->setMessageSink([board](const std::string& text) { board->printAbove(text); });
    }

    Session::Runs runs;
    for (const ConverterInfo* device : *targets) runs.push_back(std::make_unique<ConverterRun>(*device, runs.size()));
    RunInParallel(runs.size(), jobs, [&](size_t i) { UpgradeOne(session, batch, *runs[i]); });

    if (board) {
        board->finish();
        if (watch) watch->setMessageSink(nullptr);
    }
    if (batch.several && batch.shown != Shown::Json) {
        std::fprintf(batch.out, "%s\n", Summary(runs).c_str());
        std::fflush(batch.out);
    }
    session.emit(runs);
}

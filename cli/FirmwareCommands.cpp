// versions, upgrade and inspect: the converters' firmware, through the upgrade tool's core.

#include "cli/Commands.h"
#include "cli/FirmwareAccess.h"
#include "cli/InterruptWatch.h"
#include "cli/PackageSummary.h"
#include "cli/UpgradeProgress.h"

#include <cstdio>
#include <unistd.h>

namespace {

bool AnyModel(uint16_t) { return true; }

std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// The device of a firmware command: a converter of the scan or one in its loader. Null when
// the selection failed (reported).
const ConverterInfo* SelectDevice(Session& session, FirmwareAccess& firmware, std::vector<ConverterInfo>& devices) {
    if (session.options().upgradeTiming) firmware.setTiming(*session.options().upgradeTiming);
    if (session.options().loaderWait) firmware.setLoaderWait(*session.options().loaderWait);
    if (!session.scan()) return nullptr;
    devices = session.access().converters();
    // Without -d: the one converter; a device in its loader only when no converter is there.
    const bool loadersToo = !session.options().devices.empty() || devices.empty();
    if (loadersToo)
        for (ConverterInfo& loader : firmware.loaders(devices, static_cast<int>(devices.size()) + 1))
            devices.push_back(std::move(loader));
    const auto targets = session.targets(true, AnyModel, devices);
    return targets && !targets->empty() ? targets->front() : nullptr;
}

// The device chosen and opened, with its JSON entry in `entry`. Null when either failed
// (reported).
const ConverterInfo* OpenChosenDevice(Session& session, FirmwareAccess& firmware, std::vector<ConverterInfo>& devices,
                                      nlohmann::json& entry) {
    const ConverterInfo* device = SelectDevice(session, firmware, devices);
    if (!device) return nullptr;
    entry = Session::Entry(*device);
    OpenFailure failure;
    if (firmware.open(device->path, failure)) return device;
    session.finish(entry, Session::OpenFailureStatus(failure),
                   "the converter " + Session::OpenFailureText(failure));
    return nullptr;
}

// Ctrl-C arms at the first report that changes the converter.
class WatchedProgress : public UpgradeProgress {
public:
    using UpgradeProgress::UpgradeProgress;
    ~WatchedProgress() override { disarm(); }
    // The upgrade has ended: this one is no longer watched (the others stay so).
    void disarm() {
        if (InterruptWatch* watch = InterruptWatch::Instance(); watch && armed_) watch->disarm(armed_);
        armed_ = 0;
    }
    void stepStarting(uint8_t command) override {
        InterruptWatch* watch = InterruptWatch::Instance();
        if (!transferStarted() && watch) armed_ = watch->arm([this] { return explanation(); });
        UpgradeProgress::stepStarting(command);
    }

    std::string explanation() const {
        const char* again = " Press Ctrl-C again to stop; without it the upgrade goes on.";
        if (writingMcu())
            return std::string("korventa: the converter ") +
                   (inLoader() ? "runs its loader and its MCU firmware is only partly written"
                               : "is switching to its loader") +
                   ". Stopping now leaves it in its loader: it works as a converter again only once an upgrade "
                   "has completed." + again;
        return std::string("korventa: the FPGA image is being written. Stopping now leaves it partly written: the "
                           "converter's FPGA may not start until an upgrade has completed.") + again;
    }

private:
    int armed_ = 0;  // the watch's id while armed
};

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

}  // namespace

void RunVersions(Session& session) {
    FirmwareAccess firmware(session.access().backend());
    std::vector<ConverterInfo> devices;
    nlohmann::json entry;
    const ConverterInfo* device = OpenChosenDevice(session, firmware, devices, entry);
    if (!device) return;
    const FirmwareAccess::Versions versions = firmware.queryVersions();
    firmware.close();
    entry["mcu"] = versions.mcu ? nlohmann::json(*versions.mcu) : nlohmann::json(nullptr);
    entry["fpga"] = versions.fpga ? nlohmann::json(*versions.fpga) : nlohmann::json(nullptr);
    entry["loader"] = versions.inLoader;
    session.print("MCU: " + versions.mcu.value_or("-") + (versions.inLoader ? " (its loader)" : ""));
    session.print("FPGA: " + versions.fpga.value_or("-"));
    if (!versions.mcu || !versions.fpga)
        session.finish(entry, ExitStatus::NoAnswer,
                       std::string("the converter does not answer the ") +
                           (!versions.mcu && !versions.fpga ? "version queries"
                            : !versions.mcu                 ? "MCU version query"
                                                            : "FPGA version query"));
    else
        session.finish(entry, ExitStatus::Done);
}

void RunUpgrade(Session& session) {
    const std::string& package = session.options().words.front();
    // The tool's checks of the package, before any converter is looked at.
    const PackageSummary summary = SummarisePackage(package);
    session.document()["package"] = package;
    if (!summary.accepted) {
        session.fail(summary.unreadable ? ExitStatus::FileError : ExitStatus::PackageRefused,
                     package + ": " + summary.reason);
        return;
    }
    FirmwareAccess firmware(session.access().backend());
    std::vector<ConverterInfo> devices;
    nlohmann::json entry;
    const ConverterInfo* device = OpenChosenDevice(session, firmware, devices, entry);
    if (!device) return;

    int64_t total = 0;
    for (const PackageImage& image : summary.images) total += image.size;
    std::FILE* out = session.json() ? stderr : stdout;
    const bool terminal = ::isatty(::fileno(out)) == 1;
    std::fprintf(out, "Upgrading %s with %s: %zu image(s), %lld bytes\n", Session::Describe(*device).c_str(),
                 package.c_str(), summary.images.size(), static_cast<long long>(total));
    std::fflush(out);
    const int images = static_cast<int>(summary.images.size());
    WatchedProgress progress = session.options().progress == "json"
                                   ? WatchedProgress(stderr, {device->number, device->path}, total, images)
                                   : WatchedProgress(out, terminal, total, images);
    InterruptWatch* watch = InterruptWatch::Instance();
    const UpgradeResult result = firmware.upgrade(
        package, &progress, [watch] { return watch && watch->stopRequested(); },
        [&progress](const std::string& text) { progress.note(text); });
    progress.disarm();
    progress.finish();
    firmware.close();

    if (result.mcuBefore) entry["mcu-before"] = result.mcuBefore->text();
    entry["code"] = result.code ? nlohmann::json(Hex(static_cast<uint32_t>(result.code), 4)) : nlohmann::json(nullptr);
    entry["tool-message"] = result.toolText;
    entry["left-in-loader"] = result.inLoader && result.end != UpgradeEnd::Done;
    if (result.end == UpgradeEnd::Done) {
        std::fprintf(out, "%s\n", result.toolText.c_str());
        session.finish(entry, ExitStatus::Done);
        return;
    }
    std::string error;
    if (result.end == UpgradeEnd::Stopped) {
        error = "upgrade stopped (" + result.toolText + ")" + LeftBehind(result, progress, package);
    } else if (result.code) {
        error = "upgrade failed at step " + Hex(static_cast<uint32_t>(result.code), 4) + ": " + result.reason + " (" +
                result.toolText + ")" + LeftBehind(result, progress, package);
    } else {
        error = result.reason;
    }
    session.finish(entry, StatusOf(result.end), error);
}

void RunInspect(Session& session) {
    const std::string& package = session.options().words.front();
    const PackageSummary summary = SummarisePackage(package);
    nlohmann::json& doc = session.document();
    doc["package"] = package;
    doc["accepted"] = summary.accepted;
    doc["reason"] = summary.accepted ? nlohmann::json(nullptr) : nlohmann::json(summary.reason);
    doc["header"] = nullptr;
    doc["images"] = nlohmann::json::array();
    session.print("Package: " + package);
    if (summary.comName) {
        doc["header"] = {{"com-name", *summary.comName},
                         {"file-name", *summary.fileName},
                         {"version", summary.version},
                         {"count", summary.count}};
        session.print("Header: com name \"" + *summary.comName + "\", file name \"" + *summary.fileName +
                      "\", version " + std::to_string(summary.version) + ", count " + std::to_string(summary.count));
    }
    int number = 0;
    for (const PackageImage& image : summary.images) {
        ++number;
        const int last = image.firstBlock + image.blocks - 1;
        doc["images"].push_back({{"name", image.name},
                                 {"kind", image.mcu ? "MCU" : "FPGA"},
                                 {"id", image.id},
                                 {"size", image.size},
                                 {"addr", image.addr},
                                 {"blocks", image.blocks},
                                 {"first-block", image.firstBlock}});
        std::string blocks = std::to_string(image.blocks) + " blocks";
        if (image.blocks > 0) blocks += " (" + std::to_string(image.firstBlock) + "-" + std::to_string(last) + ")";
        session.print("  " + std::to_string(number) + "  " + (image.mcu ? "MCU " : "FPGA") + "  \"" + image.name +
                      "\"  " + std::to_string(image.size) + " bytes  " + blocks + "  id " + std::to_string(image.id) +
                      "  addr " + Hex(image.addr, 8));
    }
    if (summary.accepted) {
        session.print("Accepted: the upgrade would write it.");
        return;
    }
    session.print((summary.unreadable ? "Cannot read: " : "Refused: ") + summary.reason);
    session.fail(summary.unreadable ? ExitStatus::FileError : ExitStatus::PackageRefused, package + ": " + summary.reason);
}

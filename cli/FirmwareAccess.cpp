/*
 * Drives the flashlane upgrade code for the command line over one HID link and follows a converter
 * through its restart as a loader. The queries clear a field of the shared state_, run, and take
 * whatever was left there as the answer. upgrade() hands findLoader to the context as a hook,
 * which waits for the restarted device and opens the link again. before_, port_ and loaderProblem_
 * carry what is known about the device and the search between these calls, and ResultOf turns the
 * outcome into the end and reason korventa reports.
 */
#include "cli/FirmwareAccess.h"

#include "upgrade/core/DeviceConnection.h"
#include "upgrade/core/UpgradeProcedure.h"
#include "upgrade/core/VersionQueries.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

FirmwareAccess::FirmwareAccess(platform::HidBackend& backend)
    : backend_(backend),
      converter_(backend),
      link_(converter_.link()),
      state_(converter_.state()),
      context_(converter_.context()) {}

FirmwareAccess::~FirmwareAccess() { close(); }

// Lists accepted devices whose path is not among `converters`, numbered on from `firstNumber`:
// with two converters and 3 passed in, the loaders become 3, 4 and so on. A failed enumeration
// gives an empty list.
std::vector<ConverterInfo> FirmwareAccess::loaders(const std::vector<ConverterInfo>& converters, int firstNumber) {
    std::vector<ConverterInfo> found;
    const auto interfaces = backend_.enumerate();
    for (const auto& info : interfaces.value_or(std::vector<platform::HidInterfaceInfo>{})) {
        if (!flashlane::IsAcceptedDevice(info.vendorId, info.productId)) continue;
        const bool converter = std::any_of(converters.begin(), converters.end(),
                                           [&](const ConverterInfo& c) { return c.path == info.path; });
        if (converter) continue;
        ConverterInfo loader;
        loader.number = firstNumber++;
        loader.modelName = "loader";
        loader.path = info.path;
        loader.loaderIds = info.vendorId == 0x2EE4;
        loader.port = info.usbPort;
        found.push_back(std::move(loader));
    }
    return found;
}

// Closes the earlier link first, so a failed open leaves none behind. On failure, `failure.found`
// separates a device that is absent (false) from one that is present but could not be opened
// (true, with the backend's error).
bool FirmwareAccess::open(const std::string& path, OpenFailure& failure) {
    close();
    failure = OpenFailure{};
    const auto interfaces = backend_.enumerate();
    std::string identity, port;
    bool present = false;
    for (const auto& info : interfaces.value_or(std::vector<platform::HidInterfaceInfo>{}))
        if (info.path == path) {
            present = true;
            identity = info.interfacePath;
            port = info.usbPort;
        }
    if (!present) return false;
    failure.found = true;
    auto read = backend_.open(path, platform::HidAccess::Read);
    // Reading and writing use separate handles. Writing is not attempted when reading failed, and
    // the error passed on belongs to the first of the two that failed.
    auto write = read.handle ? backend_.open(path, platform::HidAccess::Write) : platform::OpenResult{};
    const auto& failed = !read.handle ? read : write;
    if (!read.handle || !write.handle) {
        failure.error = failed.error;
        failure.message = failed.message;
        return false;
    }
    link_.setDevicePath(path);
    link_.connect(std::move(read.handle), std::move(write.handle), identity);
    // The port is stored only once the link stands; findLoader uses it, with the link's identity,
    // to tell this converter's loader from other devices.
    port_ = port;
    return true;
}

void FirmwareAccess::close() { link_.closeHandles(); }

FirmwareAccess::Versions FirmwareAccess::queryVersions() {
    Versions versions;
    // The MCU query must come first: it leaves its answer in state_, where the next line looks to
    // see whether the device is in its loader.
    versions.mcu = queryMcuVersion();
    versions.inLoader = state_.mcuVersion && state_.mcuVersion->inLoader();
    // Cleared beforehand, so a query without an answer gives no version instead of the one from an
    // earlier call.
    state_.fpgaVersion.reset();
    flashlane::QueryFpgaVersion(context_);
    if (state_.fpgaVersion) versions.fpga = state_.fpgaVersion->text();
    return versions;
}

std::optional<std::string> FirmwareAccess::queryMcuVersion() {
    state_.mcuVersion.reset();
    flashlane::QueryMcuVersion(context_, flashlane::QueryOrigin::Button);
    if (!state_.mcuVersion) return std::nullopt;
    return state_.mcuVersion->text();
}

// Collects identities and not paths, because a restarted device can return at the same path but
// has a new identity and must count as new.
std::set<std::string> FirmwareAccess::acceptedInterfaces() {
    std::set<std::string> identities;
    const auto interfaces = backend_.enumerate();
    for (const auto& info : interfaces.value_or(std::vector<platform::HidInterfaceInfo>{}))
        if (flashlane::IsAcceptedDevice(info.vendorId, info.productId)) identities.insert(info.interfacePath);
    return identities;
}

bool FirmwareAccess::findLoader(const std::function<void(const std::string&)>& onSearch) {
    // The device just switched leaves the bus and comes back as a new one, a loader switched
    // again (the next MCU image of the package) as much as the converter: it is no longer
    // the device to look for.
    const std::string own = link_.connection().identity;
    // The snapshot taken by upgrade() does not contain a loader that an earlier call of this
    // method found, so its identity is added here.
    before_.insert(own);
    link_.closeHandles();
    if (onSearch) onSearch("switched to its loader; waiting for the loader to appear");
    const auto deadline = std::chrono::steady_clock::now() + loaderWait_;
    // The converter comes back on the USB port it left: a new device on another port is
    // another converter's (restarting too, or just plugged in), never this one's loader.
    const std::string port = port_;
    std::string elsewhere;  // a new device seen on another port meanwhile
    for (;;) {
        // Built anew from one enumeration on each pass, while before_ and `elsewhere` keep what
        // earlier passes learned.
        std::vector<platform::HidInterfaceInfo> fresh;
        const auto interfaces = backend_.enumerate().value_or(std::vector<platform::HidInterfaceInfo>{});
        // Its loader is the device itself after the restart: while the converter is still on
        // the bus, a device new on its port is another one (another converter's loader gone
        // astray), and stays none of its own once the converter has left.
        const bool stillThere = std::any_of(interfaces.begin(), interfaces.end(),
                                            [&](const platform::HidInterfaceInfo& info) { return info.interfacePath == own; });
        for (const auto& info : interfaces) {
            if (!flashlane::IsAcceptedDevice(info.vendorId, info.productId) || before_.count(info.interfacePath))
                continue;
            if (stillThere) {
                // With an unknown port, any new device seen while the converter is still present
                // is ruled out, since none of them can be its restarted self.
                if (port.empty() || info.usbPort == port) before_.insert(info.interfacePath);
                continue;
            }
            if (!port.empty() && info.usbPort != port) {
                // Keeps the first such device for the timeout message; seeing it does not end the
                // wait.
                if (elsewhere.empty()) elsewhere = info.usbPort.empty() ? info.path : "USB port " + info.usbPort;
                continue;
            }
            fresh.push_back(info);
        }
        // Without the port (sysfs cannot say), another converter plugged in meanwhile would
        // make two: which one is ours cannot be told, and writing the image into the wrong
        // one is worse than stopping.
        if (fresh.size() > 1) {
            loaderProblem_ = "several new devices appeared after the switch to the loader; which one is the "
                             "converter's loader cannot be told";
            return false;
        }
        if (fresh.size() == 1) {
            OpenFailure failure;
            // A successful open also replaces the link's identity and port_, so a further switch
            // starts from this loader. A failed one ends the search at once, without another try.
            if (open(fresh.front().path, failure)) return true;
            loaderProblem_ = "its loader appeared at " + fresh.front().path + " but cannot be opened" +
                             (failure.message.empty() ? "" : " (" + failure.message + ")");
            return false;
        }
        // Tested after the scan, so the bus is looked at once more after the last pause and a
        // loader that appeared during it is still found. The message gives whole seconds: a wait
        // of 2500 ms would read as 2 s.
        if (std::chrono::steady_clock::now() >= deadline) {
            loaderProblem_ = "its loader did not appear" + (port.empty() ? "" : " on USB port " + port) +
                             " within " +
                             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(loaderWait_).count()) +
                             " s of the switch";
            // Said as seen: in a rack, that device may well be another converter's own loader.
            if (!elsewhere.empty()) loaderProblem_ += "; meanwhile a new device appeared on " + elsewhere;
            return false;
        }
        // The pause keeps the loop from enumerating without a break while the device restarts.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

UpgradeResult FirmwareAccess::upgrade(const std::string& path, flashlane::UpgradeObserver* observer,
                                      std::function<bool()> stop,
                                      std::function<void(const std::string&)> onLoaderSearch) {
    if (!flashlane::HasPackageExtension(path)) {
        // The tool clears the path field and says nothing; korventa says why.
        UpgradeResult result;
        result.end = UpgradeEnd::PackageRefused;
        result.reason = "the package's name does not end in \".fpk\"";
        return result;
    }
    loaderProblem_.clear();
    // The snapshot has to be taken before the upgrade can switch the converter; taken later, it
    // could contain the new loader, which findLoader would then pass over.
    before_ = acceptedInterfaces();
    // Starts from an empty outcome, so nothing from an earlier upgrade reaches ResultOf.
    state_.outcome = flashlane::UpgradeOutcome{};
    context_.observer = observer;
    context_.stopRequested = std::move(stop);
    context_.findLoader = [this, onLoaderSearch](flashlane::ToolContext&) { return findLoader(onLoaderSearch); };

    flashlane::OnUpgrade(context_, path);

    // The hooks are dropped as soon as the upgrade returns: the observer belongs to the caller,
    // the callbacks may refer to the caller's variables, and the same context serves later version
    // queries.
    context_.observer = nullptr;
    context_.stopRequested = nullptr;
    context_.findLoader = nullptr;
    return ResultOf(state_.outcome, loaderProblem_);
}

// The first switch settles each end that needs no cause and returns; Failed alone goes on to the
// second, which picks end and reason by cause. The text, loader flag and earlier MCU version are
// filled in for every outcome.
UpgradeResult ResultOf(const flashlane::UpgradeOutcome& outcome, const std::string& loaderProblem) {
    using flashlane::FailureCause;
    UpgradeResult result;
    result.toolText = flashlane::ToolMessage(outcome);
    result.inLoader = outcome.switchedToLoader;
    result.mcuBefore = outcome.mcuBefore;
    switch (outcome.end) {
    case flashlane::UpgradeEnd::Done: result.end = UpgradeEnd::Done; return result;
    case flashlane::UpgradeEnd::NotStarted:  // the tool's guards did not let it start
        result.end = UpgradeEnd::StepFailed;
        result.reason = "the upgrade did not start";
        return result;
    case flashlane::UpgradeEnd::BadExtension:
        result.end = UpgradeEnd::PackageRefused;
        result.reason = "the package's name does not end in \".fpk\"";
        return result;
    case flashlane::UpgradeEnd::PackageUnopenable:
        result.end = UpgradeEnd::PackageUnreadable;
        result.reason = result.toolText;
        return result;
    case flashlane::UpgradeEnd::PackageRefused:
        result.end = UpgradeEnd::PackageRefused;
        result.reason = result.toolText;
        return result;
    case flashlane::UpgradeEnd::Failed: break;
    }
    // Reached for Failed alone, so the other ends keep the default code.
    result.code = outcome.code;
    switch (outcome.cause) {
    case FailureCause::Stopped:
        result.end = UpgradeEnd::Stopped;
        result.reason = "stopped before the next report";
        break;
    case FailureCause::PackageEndsEarly:
        result.end = UpgradeEnd::PackageUnreadable;
        result.reason = "the package ended before the image's data";
        break;
    case FailureCause::PackageGone:
        result.end = UpgradeEnd::PackageUnreadable;
        result.reason = "the package can no longer be opened";
        break;
    case FailureCause::LoaderNotFound:
        result.end = UpgradeEnd::ConverterGone;
        // findLoader's own account is preferred because it tells apart a timeout, several
        // candidates and a loader that could not be opened.
        result.reason = loaderProblem.empty() ? "its loader did not appear after the switch" : loaderProblem;
        break;
    case FailureCause::LinkLost:
        result.end = UpgradeEnd::ConverterGone;
        result.reason = "the converter went away";
        break;
    case FailureCause::NotAcknowledged:
        result.end = UpgradeEnd::StepFailed;
        result.reason = "the converter's reply was no acknowledgement";
        break;
    case FailureCause::NoReply:
    // A failure without a recorded cause is reported like a missing reply, so it still gets an end
    // and a reason.
    case FailureCause::None:
        result.end = UpgradeEnd::StepFailed;
        result.reason = "the converter did not answer";
        break;
    }
    return result;
}

#include "cli/FirmwareAccess.h"

#include "upgrade/core/DeviceConnection.h"
#include "upgrade/core/UpgradeProcedure.h"
#include "upgrade/core/VersionQueries.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

// "MCU current version:V2.3" -> "V2.3"; nullopt for the tool's error texts.
std::optional<std::string> VersionOf(const std::string& text) {
    const auto colon = text.find(":V");
    if (colon == std::string::npos) return std::nullopt;
    std::string version = text.substr(colon + 1);
    while (!version.empty() && version.back() == ' ') version.pop_back();
    return version;
}

constexpr const char* kSuccess = "Upgrade success, please restart device";
constexpr const char* kOpenFailed = "Open file failed";
constexpr const char* kErrorPrefix = "升级失败";
constexpr const char* kFileEndsEarly = "The upgrade file ends before the image's data";

}  // namespace

FirmwareAccess::FirmwareAccess(platform::HidBackend& backend)
    : backend_(backend), context_{backend_, link_, *this, state_, {}, {}} {
    context_.onLinkLost = [this](uint64_t generation) { link_.markLost(generation); };
}

FirmwareAccess::~FirmwareAccess() { close(); }

std::string FirmwareAccess::idFieldText(flashlane::IdField field) const {
    switch (field) {
    case flashlane::IdField::Vid: return "0483";
    case flashlane::IdField::Pid: return "5750";
    case flashlane::IdField::Pvn: return "0200";
    }
    return {};
}

void FirmwareAccess::AppendLog(const std::string& text, bool, bool) { log_.push_back(text); }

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

bool FirmwareAccess::open(const std::string& path, OpenFailure& failure) {
    close();
    failure = OpenFailure{};
    const auto interfaces = backend_.enumerate();
    std::string identity;
    bool present = false;
    for (const auto& info : interfaces.value_or(std::vector<platform::HidInterfaceInfo>{}))
        if (info.path == path) {
            present = true;
            identity = info.interfacePath;
        }
    if (!present) return false;
    failure.found = true;
    auto read = backend_.open(path, platform::HidAccess::Read);
    auto write = read.handle ? backend_.open(path, platform::HidAccess::Write) : platform::OpenResult{};
    const auto& failed = !read.handle ? read : write;
    if (!read.handle || !write.handle) {
        failure.error = failed.error;
        failure.message = failed.message;
        return false;
    }
    link_.setDevicePath(path);
    link_.connect(std::move(read.handle), std::move(write.handle), identity);
    return true;
}

void FirmwareAccess::close() { link_.closeHandles(); }

FirmwareAccess::Versions FirmwareAccess::queryVersions() {
    Versions versions;
    mcuText_.clear();
    fpgaText_.clear();
    flashlane::QueryMcuVersion(context_, flashlane::QueryOrigin::Button);
    flashlane::QueryFpgaVersion(context_);
    versions.mcu = VersionOf(mcuText_);
    versions.fpga = VersionOf(fpgaText_);
    versions.inLoader = versions.mcu && state_.mcuIapMode == 0xFF;
    return versions;
}

std::optional<std::string> FirmwareAccess::queryMcuVersion() {
    mcuText_.clear();
    flashlane::QueryMcuVersion(context_, flashlane::QueryOrigin::Button);
    return VersionOf(mcuText_);
}

std::set<std::string> FirmwareAccess::acceptedInterfaces() {
    std::set<std::string> identities;
    const auto interfaces = backend_.enumerate();
    for (const auto& info : interfaces.value_or(std::vector<platform::HidInterfaceInfo>{}))
        if (flashlane::IsAcceptedDevice(info.vendorId, info.productId)) identities.insert(info.interfacePath);
    return identities;
}

bool FirmwareAccess::findLoader(const std::function<void(const std::string&)>& onSearch) {
    switched_ = true;
    // The device just switched leaves the bus and comes back as a new one, a loader switched
    // again (the next MCU image of the package) as much as the converter: it is no longer
    // the device to look for.
    before_.insert(link_.connection().identity);
    link_.closeHandles();
    if (onSearch) onSearch("switched to its loader; waiting for the loader to appear");
    const auto deadline = std::chrono::steady_clock::now() + loaderWait_;
    for (;;) {
        std::vector<platform::HidInterfaceInfo> fresh;
        const auto interfaces = backend_.enumerate();
        for (const auto& info : interfaces.value_or(std::vector<platform::HidInterfaceInfo>{}))
            if (flashlane::IsAcceptedDevice(info.vendorId, info.productId) && !before_.count(info.interfacePath))
                fresh.push_back(info);
        // Another converter plugged in meanwhile would make two: which one is ours cannot be
        // told, and writing the image into the wrong one is worse than stopping.
        if (fresh.size() > 1) {
            loaderProblem_ = "several new devices appeared after the switch to the loader; which one is the "
                             "converter's loader cannot be told";
            return false;
        }
        if (fresh.size() == 1) {
            OpenFailure failure;
            if (open(fresh.front().path, failure)) return true;
            loaderProblem_ = "its loader appeared at " + fresh.front().path + " but cannot be opened" +
                             (failure.message.empty() ? "" : " (" + failure.message + ")");
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            loaderProblem_ = "its loader did not appear within " +
                             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(loaderWait_).count()) +
                             " s of the switch";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

UpgradeResult FirmwareAccess::upgrade(const std::string& path, flashlane::UpgradeObserver* observer,
                                      std::function<bool()> stop,
                                      std::function<void(const std::string&)> onLoaderSearch) {
    UpgradeResult result;
    if (!flashlane::HasPackageExtension(path)) {
        // The tool clears the path field and says nothing; korventa says why.
        result.end = UpgradeEnd::PackageRefused;
        result.reason = "the package's name does not end in \".fpk\"";
        return result;
    }
    packagePath_ = path;
    log_.clear();
    messages_.clear();
    mcuText_.clear();
    loaderProblem_.clear();
    switched_ = false;
    before_ = acceptedInterfaces();
    bool stopped = false;
    context_.observer = observer;
    context_.stopRequested = [&] { return stopped = stop && stop(); };
    context_.findLoader = [this, onLoaderSearch](flashlane::ToolContext&) { return findLoader(onLoaderSearch); };

    flashlane::OnUpgrade(context_);

    context_.observer = nullptr;
    context_.stopRequested = nullptr;
    context_.findLoader = nullptr;
    result.inLoader = switched_;
    const auto error = std::find_if(log_.rbegin(), log_.rend(), [](const std::string& line) {
        return line.rfind(kErrorPrefix, 0) == 0;
    });
    for (const std::string& message : messages_) {
        result.toolText = message;
        if (message == kSuccess) {
            result.end = UpgradeEnd::Done;
            return result;
        }
        result.end = message == kOpenFailed ? UpgradeEnd::PackageUnreadable : UpgradeEnd::PackageRefused;
        result.reason = message;
        return result;
    }
    if (error == log_.rend()) {  // nothing said: the tool's guards did not let it start
        result.end = UpgradeEnd::StepFailed;
        result.reason = "the upgrade did not start";
        return result;
    }
    result.toolText = *error;
    const auto hex = error->find("0x");
    result.code = hex == std::string::npos ? 0 : static_cast<int>(std::strtol(error->c_str() + hex + 2, nullptr, 16));
    const bool fileEnded = std::find(log_.begin(), log_.end(), kFileEndsEarly) != log_.end();
    if (stopped) {
        result.end = UpgradeEnd::Stopped;
        result.reason = "stopped before the next report";
    } else if (result.code == flashlane::kErrorReopenPackage || fileEnded) {
        result.end = UpgradeEnd::PackageUnreadable;
        result.reason = fileEnded ? "the package ended before the image's data" : "the package can no longer be opened";
    } else if (!loaderProblem_.empty()) {
        result.end = UpgradeEnd::ConverterGone;
        result.reason = loaderProblem_;
    } else if (link_.connected.load() == 0) {
        result.end = UpgradeEnd::ConverterGone;
        result.reason = "the converter went away";
    } else if (link_.receiveBuffer[1] == 0 && link_.receiveBuffer[2] == 0) {
        result.end = UpgradeEnd::StepFailed;
        result.reason = "the converter did not answer";
    } else {
        result.end = UpgradeEnd::StepFailed;
        result.reason = "the converter's reply was no acknowledgement";
    }
    return result;
}

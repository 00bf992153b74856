#pragma once
// Everything korventa asks of the upgrade tool's core, in one place: the devices it talks
// to (the converters and those already in their IAP loader), opening one by its path, the
// two version queries and the whole upgrade procedure with its package checks, steps and
// error codes. The core does the work and reports it as values (versions, the upgrade's
// outcome); korventa has no window, so the core shows nothing.

#include "cli/ConverterAccess.h"
#include "platform/hid/HidBackend.h"
#include "upgrade/core/ConverterUpgrade.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// How an upgrade ended.
enum class UpgradeEnd {
    Done,               // every image written
    PackageRefused,     // refused before anything was sent (name, kind of file, contents)
    PackageUnreadable,  // the package cannot be opened
    StepFailed,         // a step was not acknowledged: no reply, or a reply that is none
    ConverterGone,      // the converter left the bus, or its loader did not appear
    Stopped,            // stopped on request (Ctrl-C) between two reports
};

struct UpgradeResult {
    UpgradeEnd end = UpgradeEnd::Done;
    int code = 0;             // the tool's error code of the failing step
    std::string toolText;     // the tool's own words for this end: its message or its error text
    std::string reason;       // what happened, for people
    bool inLoader = false;    // the converter was switched to its loader and stays there
    std::optional<flashlane::McuVersion> mcuBefore;  // read by the upgrade's first step
};

// korventa's end of an upgrade from the core's outcome. `loaderProblem`: why korventa's
// loader search failed, when it did.
UpgradeResult ResultOf(const flashlane::UpgradeOutcome& outcome, const std::string& loaderProblem);

class FirmwareAccess {
public:
    explicit FirmwareAccess(platform::HidBackend& backend);
    ~FirmwareAccess();
    FirmwareAccess(const FirmwareAccess&) = delete;
    FirmwareAccess& operator=(const FirmwareAccess&) = delete;

    // The devices the upgrade tool accepts that are none of `converters`: converters in their
    // loader (and devices of no model korventa knows, which may be a loader under the
    // converters' own IDs), numbered on from `firstNumber`, with the model name "loader".
    std::vector<ConverterInfo> loaders(const std::vector<ConverterInfo>& converters, int firstNumber);

    // Opens the device at `path` for reading and for writing. False with `failure` set.
    bool open(const std::string& path, OpenFailure& failure);
    void close();

    // The tool's version texts ("V2.3"); nullopt when the device did not answer.
    struct Versions {
        std::optional<std::string> mcu;
        std::optional<std::string> fpga;
        bool inLoader = false;  // the MCU answered from its loader
    };
    Versions queryVersions();
    // The MCU version query alone: whether the device answers as a loader, and its version.
    std::optional<std::string> queryMcuVersion();
    // Whether the last MCU version came from the converter's loader rather than its application.
    bool answeredFromLoader() const { return state_.mcuIapMode == 0xFF; }

    // Runs the tool's upgrade of the open device with the package at `path` (its bytes as
    // given). `observer` hears of every step; `stop` is asked before every report.
    UpgradeResult upgrade(const std::string& path, flashlane::UpgradeObserver* observer, std::function<bool()> stop,
                          std::function<void(const std::string&)> onLoaderSearch);

    // The package as read once for every converter; each upgrade writes these bytes rather than
    // opening the package's path anew.
    void setPackageBytes(std::shared_ptr<const std::string> bytes) { context_.packageBytes = std::move(bytes); }
    // The USB port of the device opened last; empty when sysfs cannot say.
    const std::string& port() const { return port_; }

    // How long the converter's loader may take to appear after the switch to it.
    void setLoaderWait(std::chrono::milliseconds wait) { loaderWait_ = wait; }
    // The upgrade's time limits (the program's own unless a test shortens them).
    void setTiming(const flashlane::UpgradeTiming& timing) { converter_.context().timing = timing; }

private:
    // After the switch to the loader: waits for one device the tool accepts that was not on
    // the bus before the upgrade and is not one that has been switched since (each MCU image
    // restarts the device anew), on the USB port the converter left when that is known, and
    // opens it.
    bool findLoader(const std::function<void(const std::string&)>& onSearch);
    std::set<std::string> acceptedInterfaces();

    platform::HidBackend& backend_;
    // This converter's upgrade: its own link, state and timing.
    flashlane::ConverterUpgrade converter_;
    flashlane::UpgradeLink& link_;
    flashlane::UpgradeState& state_;
    flashlane::ToolContext& context_;
    std::set<std::string> before_;  // accepted interfaces before the upgrade, and each one switched since
    std::string loaderProblem_;
    std::string port_;  // the USB port of the device opened last; empty when sysfs cannot say
    std::chrono::milliseconds loaderWait_{10000};
};

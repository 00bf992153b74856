#pragma once
// What the version queries read and how an upgrade ended, as values. Each program words
// them itself: the window with its own texts (OutcomeTexts), korventa with its own.

#include <cstdint>
#include <optional>
#include <string>

namespace flashlane {

// The MCU version reply: byte 1 is the version (tens and units), or 0xFF when the MCU runs
// its loader, whose version is then byte 2.
struct McuVersion {
    uint8_t byte1 = 0;
    uint8_t byte2 = 0;
    bool inLoader() const { return byte1 == 0xFF; }
    // "V2.3"; "V0.7" from the loader.
    std::string text() const;
};

// The FPGA version reply: byte 1, tens and units.
struct FpgaVersion {
    uint8_t byte1 = 0;
    // "V2.3"
    std::string text() const;
};

enum class UpgradeEnd {
    NotStarted,         // not connected, no write handle, or an upgrade already under way
    BadExtension,       // the path's extension does not begin with ".fpk"
    PackageUnopenable,  // the package cannot be opened
    PackageRefused,     // refused before anything was sent (a damaged package, not a file)
    Failed,             // a step failed: `code` says which
    Done,               // every image written
};

// Why a step failed.
enum class FailureCause {
    None,
    NoReply,          // nothing came back within the step's limit
    NotAcknowledged,  // a reply came that is no acknowledgement
    LinkLost,         // the device refused the link (gone from the bus)
    LoaderNotFound,   // after the switch to its loader the converter was not found again
    PackageEndsEarly, // the package ends before an image's data (or its record)
    PackageGone,      // the package can no longer be opened (during an MCU image)
    Stopped,          // the program asked the upgrade to stop before the step's report
};

struct UpgradeOutcome {
    UpgradeEnd end = UpgradeEnd::NotStarted;
    // Failed: the error code (the failing step's command byte, or 0x00FF).
    int code = 0;
    FailureCause cause = FailureCause::None;
    // PackageRefused: why, in the tool's words ("it holds no image").
    std::string refusal;
    // The image under way when it ended, 1-based (0 before the first).
    int image = 0;
    // The converter was switched to its loader during this upgrade.
    bool switchedToLoader = false;
    // The MCU version read by the upgrade's first step (nullopt: no answer, or not read).
    std::optional<McuVersion> mcuBefore;
};

}  // namespace flashlane

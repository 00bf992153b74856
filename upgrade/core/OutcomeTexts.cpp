/*
 * Maps version readings and upgrade results to texts, then to actions on the window. ToolMessage
 * chooses the wording for each end of an upgrade without touching the window, and ShowOutcome
 * takes that wording and decides whether it goes to the log, to a message box, to both or nowhere.
 */
#include "upgrade/core/OutcomeTexts.h"

#include <cstdio>

namespace flashlane {

std::string McuVersionText(const std::optional<McuVersion>& version) {
    return version ? "MCU current version:" + version->text() : "Read MCU version error!";
}

std::string FpgaVersionText(const std::optional<FpgaVersion>& version) {
    return version ? "FPGA current version:" + version->text() + " " : "Read FPGA version error";
}

std::string UpgradeErrorText(int code) {
    char text[64];
    // The code is padded to at least four digits, so 0x12 shows as 0x0012. The cast makes a
    // negative code print as its unsigned value: with a 32-bit int, -1 gives 0xFFFFFFFF.
    std::snprintf(text, sizeof text, "升级失败，错误代码：0x%04X", static_cast<unsigned>(code));
    return text;
}

std::string RefusalText(const std::string& reason) { return "Invalid upgrade file: " + reason + "."; }

namespace {
constexpr const char* kSuccess = "Upgrade success, please restart device";
constexpr const char* kOpenFailed = "Open file failed";
}  // namespace

std::string ToolMessage(const UpgradeOutcome& outcome) {
    switch (outcome.end) {
    case UpgradeEnd::NotStarted:
    case UpgradeEnd::BadExtension: return {};
    case UpgradeEnd::PackageUnopenable: return kOpenFailed;
    case UpgradeEnd::PackageRefused: return RefusalText(outcome.refusal);
    case UpgradeEnd::Failed: return UpgradeErrorText(outcome.code);
    case UpgradeEnd::Done: return kSuccess;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {};
}

void ShowOutcome(UpgradeUi& ui, const UpgradeOutcome& outcome) {
    const std::string text = ToolMessage(outcome);
    switch (outcome.end) {
    case UpgradeEnd::NotStarted: return;
    // The field receives a single blank, not an empty text.
    case UpgradeEnd::BadExtension: ui.setPackagePathText(" "); return;
    case UpgradeEnd::PackageUnopenable: ui.showMessage(UiMessage{text, {}}); return;
    case UpgradeEnd::PackageRefused:
        ui.AppendLog(text, true, true);
        ui.showMessage(UiMessage{text, {}});
        return;
    // A failed upgrade is only logged; unlike a refused package it opens no box here.
    case UpgradeEnd::Failed: ui.AppendLog(text, true, true); return;
    case UpgradeEnd::Done: {
        UiMessage success;
        success.text = text;
        success.caption = "Upgrade success";
        success.okCancel = true;
        success.withoutOwner = true;
        ui.showMessage(success);
        return;
    }
    }
}

}  // namespace flashlane

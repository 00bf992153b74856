/*
 * Looks for an accepted converter among the HID interfaces, opens it once for reading and once for
 * writing, and hands both handles to the link. A scan drops the old connection first, then goes
 * through the interfaces in order and stops at the first accepted one, whether or not it opens.
 * Connecting and rescanning take the same path; they differ in their texts and in how a failure is
 * shown.
 */
#include "upgrade/core/DeviceConnection.h"

#include "upgrade/core/IdField.h"
#include "platform/hid/UdevRule.h"

#include <memory>

namespace flashlane {

namespace {

struct VariantTexts {
    const char* matchLog;  // null: nothing logged
    const char* readOpened;
    const char* readFailed;
    const char* writeOpened;
    const char* writeFailed;
    const char* status;
};

constexpr VariantTexts kConnectTexts{nullptr, "读访问打开设备成功", "读访问打开设备失败", "写访问打开设备成功",
                                     "写访问打开设备失败", "Connected"};
// A successful rescan logs "Upgrading..." three times: for the match, the read opening and the
// write opening.
constexpr VariantTexts kRescanTexts{"Upgrading...", "Upgrading...", "Read failure", "Upgrading...",
                                    "Write failure", "Upgrading..."};

void Log(UpgradeUi& ui, const std::string& text) { ui.AppendLog(text, true, true); }

}  // namespace

// Product IDs count only with their own vendor: 0483:001A is refused.
bool IsAcceptedDevice(uint16_t vendorId, uint16_t productId) {
    return (vendorId == 0x0483 && productId == 0x5750) ||
           (vendorId == 0x2EE4 && (productId == 0x001A || productId == 0x001B));
}

// An empty reason still gives a whole sentence: InUse becomes "Device in use", other errors the
// plain text without a colon. Only PermissionDenied adds the udev advice.
std::string CannotOpenText(platform::OpenError error, const std::string& reason) {
    // Another program talks to the converter: not to be broken into.
    if (error == platform::OpenError::InUse) return "Device " + (reason.empty() ? std::string("in use") : reason);
    std::string text = "Device found but cannot be opened";
    if (!reason.empty()) text += ": " + reason;
    if (error == platform::OpenError::PermissionDenied)
        text += std::string(". Install the udev rule ") + platform::kUdevRuleLocations +
                " (see README) and plug the device in again.";
    return text;
}

bool ScanAndOpenDevice(ToolContext& context, ScanVariant variant) {
    UpgradeUi& ui = context.ui;
    UpgradeLink& link = context.link;
    const VariantTexts& texts = variant == ScanVariant::Connect ? kConnectTexts : kRescanTexts;

    // Cleared before the handles are closed: ExchangeReport reports a lost link only while this is
    // 1, so a read that fails because of this close is not taken for a removed device.
    link.connected.store(0);
    // The window's ID fields are checked and normalised; the outcome does not stop the scan.
    if (context.idFields) CheckIdFields(*context.idFields, ui);
    link.closeHandles();

    const auto interfaces = context.backend.enumerate();
    bool matched = false;
    bool opened = false;
    std::string cannotOpen;
    // A failed enumeration counts as an empty list, so it ends like a scan without a match.
    for (const auto& info : interfaces.value_or(std::vector<platform::HidInterfaceInfo>{})) {
        link.setDevicePath(info.path);
        // An interface that cannot be opened even for its attributes is passed over before its IDs
        // are looked at, so it never counts as matched.
        if (!context.backend.open(info.path, platform::HidAccess::AttributesOnly).handle) continue;
        if (!IsAcceptedDevice(info.vendorId, info.productId)) continue;

        matched = true;
        if (texts.matchLog) Log(ui, texts.matchLog);
        auto read = context.backend.open(info.path, platform::HidAccess::Read);
        Log(ui, read.handle ? texts.readOpened : texts.readFailed);
        auto write = context.backend.open(info.path, platform::HidAccess::Write);
        Log(ui, write.handle ? texts.writeOpened : texts.writeFailed);
        if (read.handle && write.handle) {
            // The handles are in the link and the busy flag is down before the read event is
            // signalled.
            link.connect(std::move(read.handle), std::move(write.handle), info.interfacePath);
            link.transferBusy.store(0);
            link.signalReadEvent();
            opened = true;
            ui.setStatusText(texts.status);
        } else {
            // Not usable: not connected, nothing left open, and the reason on show.
            const auto& failed = read.handle ? write : read;
            cannotOpen = CannotOpenText(failed.error, failed.message);
            Log(ui, cannotOpen);
            ui.setStatusText(cannotOpen);
        }
        // A second accepted device is not tried, even when the first could not be opened.
        break;
    }

    if (opened) {
        ui.setButtonEnabled(LinkButton::Connect, false);
        ui.setButtonEnabled(LinkButton::Disconnect, true);
        return true;
    }
    // Only Connect raises a message or says "Device not found"; a failed rescan leaves the buttons
    // alone and tells its caller by the result.
    if (matched && variant == ScanVariant::Connect) {
        UiMessage message;
        message.text = cannotOpen;
        ui.showMessage(message);
    } else if (!matched && variant == ScanVariant::Connect) {
        ui.setStatusText("Device not found");
    }
    return false;
}

void OnDisconnect(ToolContext& context) {
    context.link.closeHandles();
    ShowDisconnected(context.ui);
}

void ShowDisconnected(UpgradeUi& ui) {
    ui.setButtonEnabled(LinkButton::Connect, true);
    ui.setButtonEnabled(LinkButton::Disconnect, false);
    ui.setStatusText("Disconnected");
}

}  // namespace flashlane

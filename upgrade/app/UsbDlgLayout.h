#pragma once
// The main window's template: client size, and for every visible control its kind, text
// and rectangle in dialog units.

#include "upgrade/app/DialogUnits.h"

#include <span>

enum class UsbDlgControl {
    UsbSettingsGroup,
    Connect,
    Disconnect,
    StatusLabel,
    StatusText,
    LoadFileGroup,
    PackagePath,
    Browse,
    Upgrade,
    Progress,
    VersionGroup,
    McuVersionButton,
    McuVersionText,
    FpgaVersionButton,
    FpgaVersionText,
};

enum class ControlKind { GroupBox, PushButton, Text, LineEdit, ProgressBar };

struct ControlTemplate {
    UsbDlgControl id;
    ControlKind kind;
    const char* text;  // UTF-8; empty for controls whose text the program sets
    DialogRect rect;
};

constexpr int kUsbDlgWidth = 440;   // dialog units
constexpr int kUsbDlgHeight = 171;

std::span<const ControlTemplate> UsbDlgTemplate();
const ControlTemplate& UsbDlgControlTemplate(UsbDlgControl id);

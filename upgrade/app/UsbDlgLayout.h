#pragma once
// The main window's template: client size, and for every visible control its kind, text
// and rectangle in dialog units, and the units of the template's font in pixels.

#include "widgets/DialogTemplate.h"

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

// The template's font is 9-point "宋体": at 96 dpi a dialog unit is 1.5 pixels across and
// 1.5 pixels down. Pixel values are truncated (the window is 660 x 256). Results are logical
// pixels; Qt applies the screen's scale itself.
int UsbDlgUnitsToPixels(int units);
QRect UsbDlgRectToPixels(const DialogRect& rect);
QSize UsbDlgSizeToPixels(int width, int height);

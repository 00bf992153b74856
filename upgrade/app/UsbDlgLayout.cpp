/*
 * Keeps the main window's template as a constant table in dialog units, finds entries by id and
 * converts units to pixels. The conversion truncates and uses one factor for both axes, unlike the
 * rounding one in DialogUnits, so the two sets of functions are not interchangeable.
 */
#include "upgrade/app/UsbDlgLayout.h"

#include <array>
#include <stdexcept>

namespace {
using C = UsbDlgControl;
using K = ControlKind;

// The size is written out: a further row needs a larger number here, and a removed one a smaller,
// or a zeroed row with a null text remains at the end.
constexpr std::array<ControlTemplate, 15> kTemplate{{
    {C::UsbSettingsGroup, K::GroupBox, "USB Settings", {7, 7, 98, 160}},
    {C::Connect, K::PushButton, "Connect", {19, 26, 60, 27}},
    {C::Disconnect, K::PushButton, "Disconnect", {19, 67, 59, 28}},
    {C::StatusLabel, K::Text, "Status:", {21, 103, 29, 8}},
    {C::StatusText, K::Text, "", {21, 119, 62, 29}},
    {C::LoadFileGroup, K::GroupBox, "Load Upgrade File", {111, 7, 316, 82}},
    {C::PackagePath, K::LineEdit, "", {141, 26, 245, 15}},
    {C::Browse, K::PushButton, "...", {387, 25, 20, 16}},
    {C::Upgrade, K::PushButton, "Upgrade", {141, 51, 35, 20}},
    {C::Progress, K::ProgressBar, "", {190, 53, 218, 16}},
    {C::VersionGroup, K::GroupBox, "Version Message", {111, 91, 318, 75}},
    {C::McuVersionButton, K::PushButton, "Current MCU Ver", {141, 108, 71, 17}},
    {C::McuVersionText, K::Text, "", {226, 111, 188, 11}},
    {C::FpgaVersionButton, K::PushButton, "Current FPGA Ver", {141, 133, 71, 17}},
    {C::FpgaVersionText, K::Text, "", {226, 135, 188, 10}},
}};
}  // namespace

std::span<const ControlTemplate> UsbDlgTemplate() { return kTemplate; }

const ControlTemplate& UsbDlgControlTemplate(UsbDlgControl id) {
    for (const auto& control : kTemplate)
        if (control.id == id) return control;
    // Reached only for an id that has no row in the table.
    throw std::out_of_range("control not in the template");
}

// Multiplying first loses no more than the last half pixel: 171 units give 513 / 2 = 256, while 3
// / 2 taken first would give 171.
int UsbDlgUnitsToPixels(int units) { return units * 3 / 2; }

QRect UsbDlgRectToPixels(const DialogRect& rect) {
    return QRect(UsbDlgUnitsToPixels(rect.x), UsbDlgUnitsToPixels(rect.y), UsbDlgUnitsToPixels(rect.width),
                 UsbDlgUnitsToPixels(rect.height));
}

QSize UsbDlgSizeToPixels(int width, int height) {
    return QSize(UsbDlgUnitsToPixels(width), UsbDlgUnitsToPixels(height));
}

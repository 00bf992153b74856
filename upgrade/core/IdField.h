#pragma once
// The hidden VID, PID and PVN fields: a text of at most 4 characters that reads as a
// hexadecimal number is accepted and rewritten as exactly 4 upper-case digits.

#include "upgrade/core/UpgradeUi.h"

#include <optional>
#include <string>

namespace flashlane {

// The three fields' texts, as the window holds them when a handler starts. Every scan
// checks them; the scan itself does not use their values.
struct IdFieldTexts {
    std::string vid = "0483";
    std::string pid = "5750";
    std::string pvn = "0200";

    std::string& operator[](IdField field) { return field == IdField::Vid ? vid : field == IdField::Pid ? pid : pvn; }
};

// The normalised text ("483" -> "0483"), or nullopt when the text is rejected. Reading
// follows the C "%x" conversion (leading blanks, optional 0x, digits up to the first
// other character); a minus sign is refused, since an ID is never negative.
std::optional<std::string> NormaliseIdText(const std::string& text);

// The message shown when the field is rejected.
const char* IdFieldMessage(IdField field);

// Checks the fields in the order VID, PID, PVN, each whatever became of the ones before:
// an accepted field's text is normalised in `texts` and in the window; a rejected one's
// message is shown and the field gets focus with its text selected. Returns whether all
// three were accepted.
bool CheckIdFields(IdFieldTexts& texts, UpgradeUi& ui);

}  // namespace flashlane

#pragma once
// The hidden VID, PID and PVN fields: a text of at most 4 characters that reads as a
// hexadecimal number is accepted and rewritten as exactly 4 upper-case digits.

#include "upgrade/core/UpgradeUi.h"

#include <optional>
#include <string>

namespace flashlane {

// The normalised text ("483" -> "0483"), or nullopt when the text is rejected. Reading
// follows the C "%x" conversion (leading blanks, optional 0x, digits up to the first
// other character); a minus sign is refused, since an ID is never negative.
std::optional<std::string> NormaliseIdText(const std::string& text);

// The message shown when the field is rejected.
const char* IdFieldMessage(IdField field);

// Checks one field: accepted, its text is normalised; rejected, its message is shown and
// the field gets focus with its text selected. Returns whether it was accepted.
bool ValidateIdField(UpgradeUi& ui, IdField field);

}  // namespace flashlane

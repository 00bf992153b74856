#pragma once
// Settings stored as the decimal text of one byte, read back as the control panel reads them:
// at most 7 characters of the value (an 8-character buffer), converted like C atoi, low eight
// bits kept.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/PrivateProfile.h"

namespace platform {

// How many characters of a value are read.
inline constexpr std::size_t kSettingTextLimit = 7;

// Leading white space, an optional sign, then decimal digits up to the first other character;
// no digits give 0. The number's low eight bits: "300" gives 44, "-1" gives 255.
std::uint8_t SettingTextToByte(std::string_view text);

// The key's value cut to kSettingTextLimit characters and converted as above; a missing section
// or key reads as the empty text, so as 0.
std::uint8_t ReadSettingByte(const PrivateProfile& profile, std::string_view section, std::string_view key);

}  // namespace platform

#pragma once
// The system's 8-bit (ANSI) code page: names go to the converters in it.
// On this platform it is Windows-1252, the code page of Western Windows systems.

#include <string>
#include <string_view>

namespace platform {

// Converts to the ANSI code page. A character that the code page cannot encode becomes '?',
// as the Windows conversion does with its default character.
std::string ToAnsiCodePage(std::u16string_view text);

}  // namespace platform

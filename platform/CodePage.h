#pragma once
// The system's 8-bit (ANSI) code page: names go to the converters in it.
// On this platform it is Windows-1252, the code page of Western Windows systems.

#include <string>
#include <string_view>

namespace platform {

// Converts to the ANSI code page. A character that the code page cannot encode becomes '?',
// as the Windows conversion does with its default character.
std::string ToAnsiCodePage(std::u16string_view text);

// Converts from the ANSI code page, one character per byte. The five bytes that Windows-1252
// leaves unassigned (81 8D 8F 90 9D) become the characters of the same value, as the Windows
// conversion does, so every byte string comes back from ToAnsiCodePage unchanged.
std::u16string FromAnsiCodePage(std::string_view bytes);

// UTF-8 of a UTF-16 text, for trace lines; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-16 of a UTF-8 text (command-line arguments). A byte that does not begin a well-formed
// sequence (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut short)
// becomes U+FFFD and decoding goes on with the next byte.
std::u16string FromUtf8(std::string_view text);

}  // namespace platform

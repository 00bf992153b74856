/*
 * Makes UTF-8 text fit for a terminal and measures it for column layout, working byte by byte
 * without validating the encoding.
 */
#include "cli/PrintableText.h"

#include <cstdio>

std::string PrintableText(const std::string& utf8) {
    std::string shown;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        unsigned code = byte;
        size_t length = 1;
        // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F in UTF-8.
        if (byte == 0xC2 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                // The second byte equals the code point here: C2 85 is U+0085 and is shown as
                // \x85.
                code = next;
                length = 2;
            }
        }
        if (code < 0x20 || code == 0x7F || (length == 2)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
            shown += escaped;
            i += length - 1;
        } else {
            shown += utf8[i];
        }
    }
    return shown;
}

size_t TextWidth(const std::string& utf8) {
    size_t width = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so C3 A9 adds 1.
    for (const char c : utf8) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return width;
}

/*
 * Converts text between UTF-16 and two byte encodings, Windows-1252 and UTF-8. The code page side
 * works one character at a time through a single table for 0x80..0x9F, read by index when decoding
 * and searched when encoding, so the two directions cannot drift apart. The UTF-8 side joins and
 * splits surrogate pairs itself. Bad input never stops a conversion: it is replaced by a
 * substitute character and the loop goes on.
 */
#include "platform/CodePage.h"

#include <array>

namespace platform {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 where the code page leaves the byte unassigned (such a
// byte stands for the character of its own value).
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Outside 0x80..0x9F, byte and character have the same value. Inside, 0x80 gives U+20AC, while
// 0x81 finds a 0 in the table and gives U+0081.
char16_t Decode(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0) return byte;
    const char16_t c = kHighControls[byte - 0x80];
    return c != 0 ? c : byte;
}

char Encode(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    // Values below 0x80 have already returned, so the index stays within 0..31. U+0081 passes as
    // byte 0x81, but U+0080 does not, because byte 0x80 already stands for U+20AC; it ends as '?'.
    if (c < 0xA0 && kHighControls[c - 0x80] == 0) return static_cast<char>(c);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::string ToAnsiCodePage(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A surrogate pair is one character: one '?' for both halves.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
        // For a pair, c is still the high half, which is not in the table and so gives the single
        // '?'.
        out.push_back(Encode(c));
    }
    return out;
}

std::u16string FromAnsiCodePage(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    // Plain char may be signed; without the cast a byte such as 0xE9 could reach Decode as a
    // negative number.
    for (char byte : bytes) out.push_back(Decode(static_cast<unsigned char>(byte)));
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // Six bits go into each following byte and the rest into the lead: U+20AC becomes E2
            // 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t c = 0;
        // The smallest value that needs this many bytes. C0 AF decodes to 0x2F, below 0x80, and is
        // refused as overlong.
        char32_t least = 0;
        if (lead < 0x80) length = 1, c = lead;
        else if ((lead & 0xE0) == 0xC0) length = 2, c = lead & 0x1F, least = 0x80;
        else if ((lead & 0xF0) == 0xE0) length = 3, c = lead & 0x0F, least = 0x800;
        else if ((lead & 0xF8) == 0xF0) length = 4, c = lead & 0x07, least = 0x10000;
        // The length stays 0 for a byte that cannot lead a sequence. The size test must come
        // before the loop, which reads text[i + k] without a check of its own.
        bool wellFormed = length > 0 && i + length <= text.size();
        for (int k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) wellFormed = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (wellFormed && (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) wellFormed = false;
        if (!wellFormed) {
            out.push_back(u'\uFFFD');
            // Only one byte is skipped, so a good character after a broken sequence survives: E2
            // 82 41 gives U+FFFD twice and then 'A'.
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += static_cast<size_t>(length);
    }
    return out;
}

}  // namespace platform

#pragma once
// Private-profile (INI) text: "[Section]" lines, each followed by "key=value" lines.
//
// A PrivateProfile holds the text of one file line by line, line ends included, so that
// text() gives back exactly what was parsed until set() changes it.
//
// Reading, as the Windows private-profile calls read:
// - section and key names match without regard to ASCII case; blanks around the names in
//   the file are ignored ("[ Page_Func ]", "  Configuration = 1");
// - the first section of a name is the one read and written: keys in a later section of the
//   same name are not seen;
// - within that section the first line of a key wins over later lines of the same key;
// - a value is the text after the first '=' with blanks around it removed and one pair of
//   matching surrounding quotes ("..." or '...') stripped;
// - lines end with LF or CR LF; a line that does not end the file without a line end is
//   read as well; a UTF-8 byte-order mark before the first line is skipped;
// - lines beginning with ';' or '#' are comments; a line without '=', a line "[..." without
//   ']' and a "=value" line without a name belong to no key; text before the first section
//   belongs to none. Such lines, and any bytes at all, are kept as they stand.
//
// Writing, as one Windows private-profile write per set():
// - an existing key's line is replaced where it stands by "key=value" (the file's spelling
//   of the key, the line's own line end);
// - a missing key is added after the last key line of its section (after the section line
//   when it has none); a missing section is added at the end of the text;
// - added lines end like the file's first line; CR LF in a text without line ends. So a
//   series of set() on an empty profile gives "[Section]\r\nkey=value\r\n..." as Windows
//   writes it.
// - names that could not be read back as written are refused: an empty name, blanks at
//   either end, a line end, ']' in a section name, '=' in a key name or a key beginning with
//   ';', '#' or '['; a value with a line end is refused too.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PrivateProfile {
public:
    // An empty text.
    PrivateProfile() = default;

    // Reads any byte string; nothing is refused.
    static PrivateProfile Parse(std::string_view text);

    // The value of the key in the first section of that name; nothing when either is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool contains(std::string_view section, std::string_view key) const;

    // Writes one key as described above. False, with the text unchanged, for a name or value
    // that cannot be written.
    bool set(std::string_view section, std::string_view key, std::string_view value);

    // The whole text, line ends included.
    std::string text() const;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string content;  // without its line end
        std::string end;      // "\r\n", "\n", or "" for a last line without a line end
        Kind kind = Kind::Other;
        std::string name;     // section or key name, without the blanks around it
        std::size_t valueStart = 0;  // key lines: where the text after '=' begins
    };

    static Line ParseLine(std::string content, std::string end, bool first);
    std::size_t findSection(std::string_view section) const;
    std::size_t sectionEnd(std::size_t header) const;
    std::size_t findKey(std::size_t header, std::string_view key) const;
    void insertLine(std::size_t at, Line line);

    std::vector<Line> lines_;
    std::string newline_ = "\r\n";  // the line end of lines this object adds
};

// The entry point for fuzzing and for callers that only have the text.
inline PrivateProfile ParsePrivateProfile(std::string_view text) { return PrivateProfile::Parse(text); }

}  // namespace platform

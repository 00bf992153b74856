/*
 * Holds an INI-style text as a list of classified lines, so that single values can be read or
 * changed while the remaining lines keep their bytes. Parse splits the text and ParseLine decides
 * whether a line is a section header, a key or something else. Lookups find the header first and
 * then search only up to the next one. Setting a value replaces or inserts a line made by the same
 * ParseLine, and text() joins the lines again with their own line ends.
 */
#include "platform/PrivateProfile.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// The largest size_t, which no line index can reach.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Folds ASCII letters only and ignores the locale; other bytes must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool HasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A name is accepted only if it would be read back unchanged: outer blanks would be trimmed, a
// line end would split the line, and a forbidden character would end the name early.
bool WritableName(std::string_view name, std::string_view forbidden) {
    return !name.empty() && Trim(name).size() == name.size() && !HasLineEnd(name) &&
           name.find_first_of(forbidden) == std::string_view::npos;
}

bool WritableSection(std::string_view section) { return WritableName(section, "]"); }

// With one of these characters in front, the written line would be read back as a comment or a
// section header.
bool WritableKey(std::string_view key) {
    return WritableName(key, "=") && key.front() != ';' && key.front() != '#' && key.front() != '[';
}

}  // namespace

PrivateProfile::Line PrivateProfile::ParseLine(std::string content, std::string end, bool first) {
    Line line{std::move(content), std::move(end)};
    std::string_view rest = line.content;
    // The byte order mark is skipped for the analysis only; it stays in the content and so in the
    // written text.
    if (first && rest.starts_with(kUtf8Bom)) rest.remove_prefix(kUtf8Bom.size());
    const std::string_view trimmed = Trim(rest);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return line;
    if (trimmed.front() == '[') {
        // Text after the first ']' is ignored. Without a ']' the line is kept but is neither a
        // header nor a key.
        const std::size_t close = trimmed.find(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = Trim(trimmed.substr(1, close - 1));
        }
        return line;
    }
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos) return line;
    const std::string_view name = Trim(rest.substr(0, equals));
    if (name.empty()) return line;
    line.kind = Kind::Key;
    line.name = name;
    // An offset from the start of the content, skipped mark included, and not a view, so it stays
    // right when the line is moved. "Mode = 3" has '=' at 5 and gives 6; with the three-byte mark
    // in front it gives 9.
    line.valueStart = static_cast<std::size_t>(rest.data() - line.content.data()) + equals + 1;
    return line;
}

PrivateProfile PrivateProfile::Parse(std::string_view text) {
    PrivateProfile profile;
    bool newlineKnown = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        std::string_view content;
        std::string end;
        if (lf == std::string_view::npos) {
            content = text.substr(start);
            start = text.size();
        } else {
            content = text.substr(start, lf - start);
            end = "\n";
            if (!content.empty() && content.back() == '\r') {
                content.remove_suffix(1);
                end = "\r\n";
            }
            start = lf + 1;
            // The first line end found becomes the style for inserted lines; existing lines keep
            // their own, even in a mixed file.
            if (!newlineKnown) {
                profile.newline_ = end;
                newlineKnown = true;
            }
        }
        profile.lines_.push_back(ParseLine(std::string(content), std::move(end), profile.lines_.empty()));
    }
    return profile;
}

// The first match wins, so a second section of the same name is not searched.
std::size_t PrivateProfile::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && SameName(lines_[i].name, section)) return i;
    }
    return kNone;
}

std::size_t PrivateProfile::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
    return i;
}

std::size_t PrivateProfile::findKey(std::size_t header, std::string_view key) const {
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Key && SameName(lines_[i].name, key)) return i;
    }
    return kNone;
}

std::optional<std::string> PrivateProfile::value(std::string_view section, std::string_view key) const {
    const std::size_t header = findSection(section);
    if (header == kNone) return std::nullopt;
    const std::size_t at = findKey(header, key);
    if (at == kNone) return std::nullopt;
    std::string_view text = Trim(std::string_view(lines_[at].content).substr(lines_[at].valueStart));
    // Removes one matching pair of quotes, which keeps blanks inside them: " x " in quotes gives
    // the text with its blanks. The size test stops a lone quote from counting as both ends.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return std::string(text);
}

bool PrivateProfile::contains(std::string_view section, std::string_view key) const {
    const std::size_t header = findSection(section);
    return header != kNone && findKey(header, key) != kNone;
}

void PrivateProfile::insertLine(std::size_t at, Line line) {
    // Only the last line can lack a line end; a line after it needs one between them.
    if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

bool PrivateProfile::set(std::string_view section, std::string_view key, std::string_view value) {
    // All checks come before the first change, so a refused call leaves the profile as it was.
    if (!WritableSection(section) || !WritableKey(key) || HasLineEnd(value)) return false;

    std::size_t header = findSection(section);
    if (header == kNone) {
        header = lines_.size();
        // A new section goes to the end of the text. The key search below then finds nothing, and
        // the key lands directly under this header.
        insertLine(header, ParseLine("[" + std::string(section) + "]", newline_, lines_.empty()));
    }
    const std::size_t at = findKey(header, key);
    if (at != kNone) {
        Line& line = lines_[at];
        // Keeps the file's spelling of the key and its line end, but the rest is written afresh: "
        // Mode = 3" set to 4 becomes "Mode=4".
        line = ParseLine(line.name + "=" + std::string(value), std::move(line.end), at == 0);
        return true;
    }
    // The new key goes after the section's last key, so blank lines before the next header stay
    // there. With the header at 0, a key at 1, a blank at 2 and the next header at 3, it is
    // inserted at 2.
    std::size_t after = header;
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Key) after = i;
    }
    insertLine(after + 1, ParseLine(std::string(key) + "=" + std::string(value), newline_, false));
    return true;
}

std::string PrivateProfile::text() const {
    // Adding up the sizes first lets the text be built in one allocation.
    std::size_t size = 0;
    for (const Line& line : lines_) size += line.content.size() + line.end.size();
    std::string text;
    text.reserve(size);
    for (const Line& line : lines_) {
        text += line.content;
        text += line.end;
    }
    return text;
}

}  // namespace platform

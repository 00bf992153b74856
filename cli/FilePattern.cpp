/*
 * Builds each converter's file name from a pattern and finds converters whose names lead to the
 * same file. FileForConverter works on one converter at a time; SameFiles then compares the
 * finished names through a normalised absolute path, so different spellings are recognised before
 * anything is written.
 */
#include "cli/FilePattern.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

void ReplaceAll(std::string& text, const std::string& field, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the field itself is
    // not expanded again and the loop ends.
    for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
        text.replace(at, field.size(), value);
}

// Two spellings of one file ("a.ini", "./a.ini", a link to it) are one file.
std::string SameFileKey(const std::string& file) {
    std::error_code error;
    const auto canonical = std::filesystem::weakly_canonical(file, error);
    return (error ? std::filesystem::absolute(file, error).lexically_normal() : canonical).string();
}

}  // namespace

std::optional<std::string> FileForConverter(const std::string& pattern, const FileFields& fields, std::string& error) {
    if (pattern.find("{port}") != std::string::npos && fields.port.empty()) {
        error = "the converter's USB port is not known: give a file name without {port}";
        return std::nullopt;
    }
    std::string name = fields.name;
    std::replace(name.begin(), name.end(), '/', '_');
    std::string file = pattern;
    // The fields' own texts may hold braces: each field is filled in once, the name last.
    ReplaceAll(file, "{number}", std::to_string(fields.number));
    ReplaceAll(file, "{model}", fields.model);
    ReplaceAll(file, "{port}", fields.port);
    ReplaceAll(file, "{name}", name);
    return file;
}

std::map<size_t, size_t> SameFiles(size_t count, const std::function<std::string(size_t)>& fileOf) {
    std::map<std::string, size_t> first;
    std::map<size_t, size_t> clashes;
    for (size_t i = 0; i < count; ++i) {
        const std::string file = fileOf(i);
        if (file.empty()) continue;
        const auto [at, added] = first.emplace(SameFileKey(file), i);
        if (added) continue;
        // If items 0, 1 and 2 share a file, 1 and 2 both point to 0, while emplace keeps 0
        // pointing to 1, the first partner found.
        clashes[i] = at->second;
        clashes.emplace(at->second, i);
    }
    return clashes;
}

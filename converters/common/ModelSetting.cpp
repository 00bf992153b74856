/*
 * Reads a model's setting rows for the pages and the command line. Optional function pointers in a
 * row replace the plain rule that the record byte is the row shown and the row is the byte sent.
 * An empty entry list marks a setting as a number range, and the text functions rely on that.
 */
#include "converters/common/ModelSetting.h"

#include <algorithm>
#include <cctype>

std::span<const char* const> NoEntries(const uint8_t*) { return {}; }

// Ignores letter case. The pointer returned is into the caller's span, so it lives as long as that
// table; null when no key matches.
const ModelSetting* FindModelSetting(std::span<const ModelSetting> settings, std::string_view key) {
    for (const ModelSetting& row : settings) {
        const std::string_view name = row.key;
        if (name.size() == key.size() &&
            std::equal(name.begin(), name.end(), key.begin(),
                       [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
            return &row;
    }
    return nullptr;
}

int ShownRow(const ModelSetting& setting, const uint8_t* record) {
    return setting.shownRow ? setting.shownRow(record) : record[setting.field];
}

// With sentRows 10, rows 0 to 9 are sent and row 10 is only stored.
bool SendsRow(const ModelSetting& setting, int row) { return setting.sentRows == 0 || row < setting.sentRows; }

uint8_t SentByte(const ModelSetting& setting, const uint8_t* record, int row) {
    return setting.sentByte ? setting.sentByte(record, row) : static_cast<uint8_t>(row);
}

std::string TrimTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

std::optional<std::string> ValueText(const ModelSetting& setting, const uint8_t* record, int row) {
    const auto entries = setting.entries(record);
    // The number is not checked against min and max here.
    if (entries.empty()) return std::to_string(row);
    if (row < 0 || static_cast<size_t>(row) >= entries.size()) return std::nullopt;
    return std::string(entries[static_cast<size_t>(row)]);
}

std::vector<std::string> ValueTexts(const ModelSetting& setting, const uint8_t* record) {
    std::vector<std::string> texts;
    for (const char* entry : setting.entries(record)) texts.push_back(TrimTrailingBlanks(entry));
    return texts;
}

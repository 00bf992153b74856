/*
 * Turns the key and value typed on the command line into a setting and its number, using the
 * tables in the model's descriptor. A key is looked up among the model's settings, then ParseValue
 * checks the text against the list that setting gives for a record. NewestFirmwareRecord supplies
 * such a record when no converter has been read. A model that FindModel does not know yields an
 * empty span, a null pointer or an empty record.
 */
#include "cli/SettingKeys.h"

#include "converters/models/ControlPanelState.h"
#include "converters/models/ModelTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>

namespace {

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The whole text must be a decimal int: from_chars stops at the first other character, so "12x"
// leaves ptr short of the end and is refused, as are a leading blank, a plus sign and a number too
// large for int.
std::optional<int> ReadNumber(std::string_view text) {
    int value = 0;
    const auto end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::span<const SettingKey> SettingKeys(uint16_t model) {
    const ConverterModel* descriptor = FindModel(model);
    return descriptor ? descriptor->settings : std::span<const SettingKey>{};
}

const SettingKey* FindSettingKey(uint16_t model, std::string_view key) {
    return FindModelSetting(SettingKeys(model), key);
}

std::optional<int> ParseValue(const SettingKey& key, const uint8_t* record, std::string_view text, std::string& error) {
    const auto entries = key.entries(record);
    if (entries.empty()) {
        std::string_view digits = text;
        // One percent sign may follow the number: "50%" is read as 50, "50%%" is refused.
        if (!digits.empty() && digits.back() == '%') digits.remove_suffix(1);
        const auto number = ReadNumber(digits);
        if (number && *number >= key.min && *number <= key.max) return number;
        error = "'" + std::string(text) + "' is not a value of " + key.key + " (a number from " +
                std::to_string(key.min) + " to " + std::to_string(key.max) + ")";
        return std::nullopt;
    }
    // Texts are tried before row numbers, so an entry that is itself a number is found by its
    // text, whatever row it stands in.
    for (size_t row = 0; row < entries.size(); ++row)
        if (SameText(TrimTrailingBlanks(entries[row]), TrimTrailingBlanks(text))) return static_cast<int>(row);
    if (const auto number = ReadNumber(text)) {
        if (*number >= 0 && static_cast<size_t>(*number) < entries.size()) return number;
        error = "row " + std::string(text) + " is out of the list of " + key.key + " (rows 0 to " +
                std::to_string(entries.size() - 1) + ")";
        return std::nullopt;
    }
    error = "'" + std::string(text) + "' is not a value of " + key.key + "; the values are:";
    for (const std::string& entry : ValueTexts(key, record)) error += " \"" + entry + "\",";
    // Drops the comma after the last entry; the list is not empty here, so there is one.
    error.pop_back();
    return std::nullopt;
}

std::vector<uint8_t> NewestFirmwareRecord(uint16_t model) {
    const ConverterModel* descriptor = FindModel(model);
    if (!descriptor) return {};
    ControlPanelState state;  // each record as a converter starts it
    const std::span<uint8_t> bytes = descriptor->record(state);
    // The span points into the local state, so the bytes are copied out before it goes.
    std::vector<uint8_t> record(bytes.begin(), bytes.end());
    record[descriptor->firmwareField] = 0xFF;
    return record;
}

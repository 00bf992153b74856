/*
 * Turns the text typed for a setting into a number the program can use: a row of the setting's
 * list, or the number itself when the setting has no list. ParseValue judges the text against one
 * given record, because a list can depend on what the record holds. ParseValueInAnyState starts
 * from the record that NewestFirmwareRecord builds, then tries copies of it that StoreRow has
 * changed by one setting each.
 */
#include "cli/SettingKeys.h"

#include "converters/common/ConverterState.h"
#include "converters/models/ModelTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>

namespace {

// The sizes are compared first, so std::equal cannot run past the end of `b`. The characters are
// taken as unsigned because std::tolower is undefined for negative values other than EOF.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The whole text must be the number: "12a" stops before the end and is refused, as is a number too
// large for int. "-5" is read, "+5" and " 5" are not.
std::optional<int> ReadNumber(std::string_view text) {
    int value = 0;
    const auto end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// An unknown model gives an empty span, so loops over its settings do nothing.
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
        // One percent sign may follow the number: "50%" is read as 50, while "%" alone leaves
        // nothing and is refused.
        if (!digits.empty() && digits.back() == '%') digits.remove_suffix(1);
        const auto number = ReadNumber(digits);
        if (number && *number >= key.min && *number <= key.max) return number;
        error = "'" + std::string(text) + "' is not a value of " + key.key + " (a number from " +
                std::to_string(key.min) + " to " + std::to_string(key.max) + ")";
        return std::nullopt;
    }
    // Texts are tried before row numbers, so a list entry that looks like a number wins: in a list
    // of "50" and "60", typing "60" gives row 1, not row 60.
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
    error.pop_back();
    return std::nullopt;
}

std::optional<int> ParseValueInAnyState(uint16_t model, const SettingKey& key, std::string_view text,
                                        std::string& error) {
    const std::vector<uint8_t> newest = NewestFirmwareRecord(model);
    if (const auto row = ParseValue(key, newest.data(), text, error)) return row;
    // A setting without a list is checked by its fixed range, which no other setting changes, so
    // the first error stands.
    if (key.entries(newest.data()).empty()) return std::nullopt;
    // The states the other lists of the model can put the record in, one setting at a time.
    std::vector<std::string> values = ValueTexts(key, newest.data());
    for (const SettingKey& other : SettingKeys(model)) {
        // StoreRow leaves a setting with `shownRow` alone, so trying its rows would only repeat
        // the same state.
        if (&other == &key || other.shownRow) continue;
        for (size_t row = 0; row < other.entries(newest.data()).size(); ++row) {
            // A fresh copy for each row keeps every other setting at its starting value;
            // combinations of two changed settings are not tried.
            std::vector<uint8_t> state = newest;
            StoreRow(other, state.data(), static_cast<int>(row));
            std::string ignored;
            // The result is a row of the list in this state. A row number can pass here too: "5"
            // is refused by a list of four rows but taken in a state whose list has six.
            if (const auto found = ParseValue(key, state.data(), text, ignored)) return found;
            for (const std::string& value : ValueTexts(key, state.data()))
                if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
        }
    }
    if (ReadNumber(text)) return std::nullopt;  // a row out of the list: its error stands
    error = "'" + std::string(text) + "' is not a value of " + key.key + "; the values are:";
    for (const std::string& value : values) error += " \"" + value + "\",";
    error.pop_back();
    return std::nullopt;
}

void StoreRow(const SettingKey& key, uint8_t* record, int row) {
    if (!key.shownRow) record[key.field] = static_cast<uint8_t>(row);
}

std::vector<uint8_t> NewestFirmwareRecord(uint16_t model) {
    const ConverterModel* descriptor = FindModel(model);
    if (!descriptor) return {};
    ConverterState state;  // the record as a converter starts it
    const std::span<uint8_t> bytes = descriptor->record(state);
    // `bytes` is a view into the local `state`, so its contents are copied out before the function
    // returns.
    std::vector<uint8_t> record(bytes.begin(), bytes.end());
    // The highest value a byte can hold, so no firmware number in this field ranks above it.
    record[descriptor->firmwareField] = 0xFF;
    return record;
}

#pragma once
// The settings of each model by key: the short lower-case names the command line takes
// ("output-format"), the label the page shows, the record field, the command byte, the
// values as the page lists them, and how the page sends a change in Auto Apply (in the
// model's command frame, which its descriptor names).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How a page turns the chosen row into the byte it sends.
enum class ValueCode {
    Row,            // the row itself
    KV4470Format,   // the KV4470's output format code of the row (firmware-dependent)
    KV6581Format,   // the KV6581's output format code of the row (firmware-dependent)
    KV6580Scaling,  // the KV6580's scaling code of the row
};

struct SettingKey {
    const char* key;    // "output-format"
    const char* label;  // "Output Format", as the page labels it
    size_t field;       // offset of the byte in the model's record
    uint8_t command;  // sent in the model's command frame
    ValueCode code;
    // The list texts in force for a record (some lists depend on the firmware or on another
    // setting); empty for a number range.
    std::span<const char* const> (*entries)(const uint8_t* record);
    int min = 0;  // number range, when there is no list
    int max = 0;
    // The row the page shows for a record; null: the record byte itself.
    int (*shownRow)(const uint8_t* record) = nullptr;
    // The page writes the row into the record (false: the KV6580, whose lists only send).
    bool storesRow = true;
};

// The keys of a model (version number 1, 2, 3), in page order.
std::span<const SettingKey> SettingKeys(uint16_t model);
const SettingKey* FindSettingKey(uint16_t model, std::string_view key);

// The row the page shows for the key's byte in `record`.
int ShownRow(const SettingKey& key, const uint8_t* record);
// The text the page shows for a row: the list entry, or the number for a range; nullopt for
// a row the list does not have.
std::optional<std::string> ValueText(const SettingKey& key, const uint8_t* record, int row);

// A value as typed on the command line: a list text in any letter case (trailing blanks
// ignored) or its row number; a number within the range. nullopt with `error` set otherwise.
std::optional<int> ParseValue(const SettingKey& key, const uint8_t* record, std::string_view text, std::string& error);

// "1080p50" -> "1080p50"; the list texts of a key, trailing blanks trimmed, for help and errors.
std::vector<std::string> ValueTexts(const SettingKey& key, const uint8_t* record);

std::string TrimTrailingBlanks(std::string_view text);

// A record of the model as a converter of the newest firmware starts it: the lists in force
// for checking values before any converter is read, and for `korventa keys`.
std::vector<uint8_t> NewestFirmwareRecord(uint16_t model);

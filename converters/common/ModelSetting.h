#pragma once
// A model's settings, described once as rows: the key the command line takes, the label the
// page shows, the record field, the command byte, how the chosen row becomes the byte sent,
// the list texts exactly as the page lists them (the pages fill their lists from these rows,
// the command line reads them), the range of a number, and the order of store and send.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How a change reaches the record and the device.
enum class SettingOrder {
    StoreThenSend,  // store the row, then send it (in Auto Apply)
    SendThenStore,  // send first, then store (in Auto Apply)
    SendOnly,       // send the byte; the record waits for the device's reply (the KV6580)
};

struct ModelSetting {
    const char* key;    // "output-format": what the command line takes
    const char* label;  // "Output Format", as the page labels it
    size_t field;       // offset of the byte in the model's record
    uint8_t command;    // sent in the model's command frame
    // The list texts in force for a record (some lists depend on the firmware or on another
    // setting); empty for a number range.
    std::span<const char* const> (*entries)(const uint8_t* record);
    // The byte sent for a row (the output format code, the scaling code); null: the row.
    uint8_t (*sentByte)(const uint8_t* record, int row) = nullptr;
    int min = 0;  // number range, when there is no list
    int max = 0;
    // The row the page shows for a record; null: the record byte itself.
    int (*shownRow)(const uint8_t* record) = nullptr;
    SettingOrder order = SettingOrder::StoreThenSend;
    // Rows from this one on are stored but never sent (the output format rows the format
    // table holds no code for); 0: every row is sent.
    int sentRows = 0;
};

// Helpers for a model's table of rows.
std::span<const char* const> NoEntries(const uint8_t*);
template <const auto& List>
std::span<const char* const> FixedEntries(const uint8_t*) {
    return List;
}

const ModelSetting* FindModelSetting(std::span<const ModelSetting> settings, std::string_view key);

// The row the page shows for the setting's byte in `record`.
int ShownRow(const ModelSetting& setting, const uint8_t* record);
// Whether the page sends `row` (it stores every row).
bool SendsRow(const ModelSetting& setting, int row);
// The byte the page sends for `row`.
uint8_t SentByte(const ModelSetting& setting, const uint8_t* record, int row);
// The text the page shows for a row: the list entry, or the number for a range; nullopt for
// a row the list does not have.
std::optional<std::string> ValueText(const ModelSetting& setting, const uint8_t* record, int row);
// The list texts of a setting, trailing blanks trimmed.
std::vector<std::string> ValueTexts(const ModelSetting& setting, const uint8_t* record);

std::string TrimTrailingBlanks(std::string_view text);

#pragma once
// The settings of each model by key, as the command line takes them. The rows themselves
// (key, label, record field, command, list texts, range, the byte sent) are the model's own,
// in its core (ModelSetting, the descriptor's `settings`); this adds what only the command
// line needs: reading a typed value and a record to check values against before any
// converter is read.

#include "converters/common/ModelSetting.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using SettingKey = ModelSetting;

// The keys of a model (version number 1, 2, 3), in page order.
std::span<const SettingKey> SettingKeys(uint16_t model);
const SettingKey* FindSettingKey(uint16_t model, std::string_view key);

// A value as typed on the command line: a list text in any letter case (trailing blanks
// ignored) or its row number; a number within the range. nullopt with `error` set otherwise.
std::optional<int> ParseValue(const SettingKey& key, const uint8_t* record, std::string_view text, std::string& error);

// The same before any converter is read: the value of a list that follows the firmware or
// another setting is taken when the list holds it in one of the states that setting can be in
// (`set sdi-audio-source='Follow AV'` is for a converter whose video comes from AV). `error`
// then lists every value the key can have.
std::optional<int> ParseValueInAnyState(uint16_t model, const SettingKey& key, std::string_view text,
                                        std::string& error);

// Stores `row` into a record as the page does, for the lists of the keys after it.
void StoreRow(const SettingKey& key, uint8_t* record, int row);

// A record of the model as a converter of the newest firmware starts it: the lists in force
// for checking values before any converter is read, and for `korventa keys`.
std::vector<uint8_t> NewestFirmwareRecord(uint16_t model);

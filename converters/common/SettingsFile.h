#pragma once
// A model's settings file: which record byte goes under which section and key, in the order
// they are written. Saving writes every row as the decimal text of its byte; loading reads
// every row back into the record, but only from a usable file, so that a missing or foreign
// file never changes the record (and so never reaches the device).

#include "platform/ProfileFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

struct SettingRow {
    const char* section;
    const char* key;
    size_t offset;  // of the byte in the model's record
};

// Writes every row's byte of `record` into the file, whole and at once. On failure the file is
// as it was and the result says why.
platform::ProfileWriteResult SaveSettings(const std::filesystem::path& file, std::span<const SettingRow> rows,
                                          const uint8_t* record);

struct SettingsLoad {
    bool loaded = false;
    std::string reason;  // why nothing was loaded ("No such file or directory")
};

// Reads every row into `record` when the file is a readable settings file holding at least one
// of the rows' keys (a missing key then reads as 0); otherwise leaves `record` untouched.
SettingsLoad LoadSettings(const std::filesystem::path& file, std::span<const SettingRow> rows, uint8_t* record);

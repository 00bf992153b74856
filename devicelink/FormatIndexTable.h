#pragma once
// Output format rows of the newer firmware lists against the device's format codes.

#include <array>
#include <cstdint>
#include <optional>

struct FormatIndexRow {
    uint8_t kv4470Code;
    uint8_t kv6581Code;
};

constexpr int kFormatIndexRows = 24;
extern const std::array<FormatIndexRow, kFormatIndexRows> FormatIndexTable;

enum class FormatColumn { KV4470, KV6581 };

// First row (from 0 up) whose code in the column is `code`; nullopt when none holds it.
std::optional<uint8_t> FormatRowForCode(FormatColumn column, uint8_t code);
// The code in the column at `row`; nullopt for a row above 23.
std::optional<uint8_t> FormatCodeForRow(FormatColumn column, uint8_t row);

// A model's output format in both directions. `indexed`: the firmware lists rows that the table
// turns into codes; otherwise the row is the code.
// The row a reply's code stands for; `current` when no row holds it.
uint8_t OutputRowFromCode(FormatColumn column, bool indexed, uint8_t code, uint8_t current);
// The code to send for a row; 0x00 (Follow Input), with a trace line, for a row the table has
// no code for (a settings file can hold any byte).
uint8_t OutputCodeFromRow(FormatColumn column, bool indexed, uint8_t row);

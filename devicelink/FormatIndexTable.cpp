/*
 * Translates between list rows and format codes through one table, where a row is simply the
 * position of its entry. Both lookups choose the column through the same helper, and no code
 * occurs twice within a column, so a row turned into a code comes back as the same row. The output
 * functions add a fallback for lookups that find nothing.
 */
#include "devicelink/FormatIndexTable.h"

#include "platform/Trace.h"

// Order matters, since the position is the row. The columns part at row 19: code 0x8C is row 23
// for KV4470 but row 19 for KV6581.
const std::array<FormatIndexRow, kFormatIndexRows> FormatIndexTable = {{
    {0x00, 0x00}, {0x01, 0x01}, {0x81, 0x81}, {0x02, 0x02}, {0x03, 0x03}, {0x83, 0x83},
    {0x04, 0x04}, {0x05, 0x05}, {0x85, 0x85}, {0x06, 0x06}, {0x86, 0x86}, {0x07, 0x07},
    {0x08, 0x08}, {0x88, 0x88}, {0x09, 0x09}, {0x0A, 0x0A}, {0x8A, 0x8A}, {0x0B, 0x0B},
    {0x0C, 0x0C}, {0x0D, 0x8C}, {0x0E, 0x0D}, {0x8E, 0x0E}, {0x0F, 0x8E}, {0x8C, 0x0F},
}};

namespace {
uint8_t CodeIn(FormatColumn column, const FormatIndexRow& row) {
    return column == FormatColumn::KV4470 ? row.kv4470Code : row.kv6581Code;
}
}  // namespace

std::optional<uint8_t> FormatRowForCode(FormatColumn column, uint8_t code) {
    for (int row = 0; row < kFormatIndexRows; ++row)
        if (CodeIn(column, FormatIndexTable[row]) == code) return static_cast<uint8_t>(row);
    return std::nullopt;
}

std::optional<uint8_t> FormatCodeForRow(FormatColumn column, uint8_t row) {
    if (row >= kFormatIndexRows) return std::nullopt;
    return CodeIn(column, FormatIndexTable[row]);
}

uint8_t OutputRowFromCode(FormatColumn column, bool indexed, uint8_t code, uint8_t current) {
    if (!indexed) return code;
    // A code in no row, such as 0x10, keeps the current row.
    return FormatRowForCode(column, code).value_or(current);
}

uint8_t OutputCodeFromRow(FormatColumn column, bool indexed, uint8_t row) {
    if (!indexed) return row;
    if (const auto code = FormatCodeForRow(column, row)) return *code;
    platform::Trace("output format row %d has no format code; sending 0 (Follow Input)\n", row);
    return 0x00;
}

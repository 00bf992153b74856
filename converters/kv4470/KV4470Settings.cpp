/*
 * Describes the KV4470's eight settings as a table that ties a list or a number range to a record
 * byte and a command. The output format is the one row with its own functions, since both its
 * entries and its device code depend on the firmware held in the same record.
 */
#include "converters/kv4470/KV4470Settings.h"

#include "converters/kv4470/KV4470Commands.h"
#include "converters/kv4470/KV4470Status.h"
#include "converters/kv4470/KV4470Texts.h"
#include "converters/kv4470/KV4470Transactions.h"
#include "devicelink/FormatIndexTable.h"

#include <array>
#include <cstddef>

namespace {

// The pointer must be to the start of a KV4470Status. Its members are all bytes, so the view needs
// no special alignment.
const KV4470Status& As(const uint8_t* record) { return *reinterpret_cast<const KV4470Status*>(record); }

std::span<const char* const> OutputFormats(const uint8_t* record) {
    return KV4470OutputFormatEntries(As(record).firmwareLo);
}
// The lists hold at most 23 rows, so narrowing a listed row to a byte loses nothing.
uint8_t FormatCode(const uint8_t* record, int row) { return KV4470FormatCode(As(record), static_cast<uint8_t>(row)); }

// The upper end, in percent, that both margin commands accept.
constexpr int kMarginMaximum = 100;

}  // namespace

// The initialisers are positional: the zeros and the null pointer in the output format row only
// fill the places before the order and the row limit. Shorter rows take the defaults of
// ModelSetting for the rest.
const std::array<ModelSetting, 8> kKV4470Settings{{
    // Only rows the format table holds have a device code: a row beyond it is kept, not sent.
    {"output-format", "Output Format", offsetof(KV4470Status, outputFormat), kKV4470SetOutputFormat, OutputFormats,
     FormatCode, 0, 0, nullptr, SettingOrder::StoreThenSend, kFormatIndexRows},
    {"colour-space", "HDMI Color Space", offsetof(KV4470Status, colorSpace), kKV4470SetColorSpace,
     FixedEntries<kKV4470ColorSpaceEntries>},
    {"av-output", "AV Output Type", offsetof(KV4470Status, avOutputType), kKV4470SetAvOutputType,
     FixedEntries<kKV4470AvOutputEntries>},
    {"de-embedding", "AES/EBU & Analog Audio from", offsetof(KV4470Status, deEmbedSource), kKV4470SetDeEmbedSource,
     FixedEntries<kKV4470DeEmbedEntries>},
    {"embedding", "HDMI Audio Embedding", offsetof(KV4470Status, embedSource), kKV4470SetEmbedSource,
     FixedEntries<kKV4470EmbedEntries>},
    {"overlays", "Overlays Enable", offsetof(KV4470Status, overlays), kKV4470SetOverlays,
     FixedEntries<kKV4470OverlaysEntries>},
    // The vertical margin's frame is SendCommand58's: the command frame with 0x58.
    {"vertical-margin", "Vertical Margin", offsetof(KV4470Status, verticalMargin), kKV4470SetVerticalMargin,
     NoEntries, nullptr, 0, kMarginMaximum},
    {"horizontal-margin", "Horizonal Margin", offsetof(KV4470Status, horizontalMargin), kKV4470SetHorizontalMargin,
     NoEntries, nullptr, 0, kMarginMaximum},
}};

/*
 * Describes the KV6581's eight settings as data: where each lives in the record, which command
 * sends it and which texts or range it offers. The helper functions receive the record as raw
 * bytes, because two lists depend on other fields: the output formats on the firmware, the audio
 * sources on the video source.
 */
#include "converters/kv6581/KV6581Settings.h"

#include "converters/kv6581/KV6581Commands.h"
#include "converters/kv6581/KV6581Reply.h"
#include "converters/kv6581/KV6581Status.h"
#include "converters/kv6581/KV6581Texts.h"
#include "converters/kv6581/KV6581Transactions.h"

#include <array>
#include <cstddef>

namespace {

// The pointer must be to the first byte of a KV6581Status; a pointer to a single field would shift
// every member read through it.
const KV6581Status& As(const uint8_t* record) { return *reinterpret_cast<const KV6581Status*>(record); }

std::span<const char* const> OutputFormats(const uint8_t* record) {
    if (KV6581IndexedFormats(As(record).firmwareLo)) return kKV6581OutputFormats;
    return kKV6581OutputFormats16;
}
uint8_t FormatCode(const uint8_t* record, int row) { return KV6581FormatCode(As(record), static_cast<uint8_t>(row)); }
// The audio list's first row follows the video source.
std::span<const char* const> AudioSources(const uint8_t* record) {
    // Both lists have three entries and differ only in the first, so a stored audio row stays
    // valid when the video source changes.
    if (As(record).sdiOutputSource == 0) return kKV6581AudioFollowHdmiEntries;
    return kKV6581AudioFollowAvEntries;
}

constexpr int kMarginMaximum = 100;
constexpr auto kSendFirst = SettingOrder::SendThenStore;
constexpr auto kStoreFirst = SettingOrder::StoreThenSend;

}  // namespace

// The offset and the command in a row must belong to the same setting. Only the output format
// needs a code function; for the other lists the row number is itself the device value, so
// overlays row 2 is sent as 2, Delay 5 seconds. The two margins have no list and use the range 0
// to 100 instead.
const std::array<ModelSetting, 8> kKV6581Settings{{
    {"output-format", "Output Format", offsetof(KV6581Status, outputFormat), kKV6581SetOutputFormat, OutputFormats,
     FormatCode, 0, 0, nullptr, kSendFirst},
    {"sdi-output-source", "SDI Output Source from", offsetof(KV6581Status, sdiOutputSource),
     kKV6581SetSdiOutputSource, FixedEntries<kKV6581SdiOutputSourceEntries>, nullptr, 0, 0, nullptr, kSendFirst},
    {"sdi-audio-source", "SDI Audio Source from", offsetof(KV6581Status, sdiAudioSource), kKV6581SetSdiAudioSource,
     AudioSources, nullptr, 0, 0, nullptr, kSendFirst},
    {"overlays", "Overlays Enable", offsetof(KV6581Status, overlays), kKV6581SetOverlays,
     FixedEntries<kKV6581OverlaysEntries>, nullptr, 0, 0, nullptr, kStoreFirst},
    {"vertical-margin", "Vertical Margin", offsetof(KV6581Status, verticalMargin), kKV6581SetVerticalMargin,
     NoEntries, nullptr, 0, kMarginMaximum, nullptr, kSendFirst},
    {"horizontal-margin", "Horizonal Margin", offsetof(KV6581Status, horizontalMargin), kKV6581SetHorizontalMargin,
     NoEntries, nullptr, 0, kMarginMaximum, nullptr, kSendFirst},
    {"image-flip", "Image Flip", offsetof(KV6581Status, imageFlip), kKV6581SetImageFlip,
     FixedEntries<kKV6581ImageFlipEntries>, nullptr, 0, 0, nullptr, kStoreFirst},
    // A list the page keeps hidden; the settings file and the apply-all carry it.
    {"freeze", "Freeze", offsetof(KV6581Status, freeze), kKV6581SetFreeze, FixedEntries<kKV6581FreezeEntries>,
     nullptr, 0, 0, nullptr, kStoreFirst},
}};

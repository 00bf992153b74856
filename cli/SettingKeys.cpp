#include "cli/SettingKeys.h"

#include "converters/kv4470/KV4470Commands.h"
#include "converters/kv4470/KV4470Status.h"
#include "converters/kv4470/KV4470Texts.h"
#include "converters/kv6580/KV6580Commands.h"
#include "converters/kv6580/KV6580ScalingCodes.h"
#include "converters/kv6580/KV6580Status.h"
#include "converters/kv6580/KV6580Texts.h"
#include "converters/kv6581/KV6581Commands.h"
#include "converters/kv6581/KV6581Model.h"
#include "converters/kv6581/KV6581Status.h"
#include "converters/kv6581/KV6581Texts.h"
#include "converters/models/ModelTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstddef>

namespace {

template <typename Record>
const Record& As(const uint8_t* record) {
    return *reinterpret_cast<const Record*>(record);
}

// Lists the pages fill but the model cores do not hold.
constexpr std::array<const char*, 4> kKV4470EmbedEntries = {"SDI Channel 1-8", "SDI Channel 9-16", "AES/EBU Audio",
                                                            "Analog Audio"};
constexpr std::array<const char*, 2> kKV6581SdiOutputSourceEntries = {"HDMI", "AV"};
constexpr std::array<const char*, 3> kKV6581AudioFollowHdmi = {"Follow HDMI", "AES/EBU Audio Input",
                                                               "Analog Audio Input"};
constexpr std::array<const char*, 3> kKV6581AudioFollowAv = {"Follow AV", "AES/EBU Audio Input",
                                                             "Analog Audio Input"};
constexpr std::array<const char*, 3> kKV6581OverlaysEntries = {"ON", "OFF", "Delay 5 seconds"};
constexpr std::array<const char*, 4> kKV6581ImageFlipEntries = {"Normal", "Horizonal Only", "Vertical Only",
                                                                "Horizonal & Vertical"};
constexpr std::array<const char*, 2> kKV6581FreezeEntries = {"OFF", "ON"};
// The output page's 16-row list has no trailing blanks (the status page's texts do).
constexpr std::array<const char*, 16> kKV6581OutputFormats16Page = {
    "Follow Input", "1080p60", "1080p50", "1080p30", "1080p25", "1080p24", "1080i60", "1080i50",
    "720p60",       "720p50",  "720p30",  "720p25",  "720p24",  "625i50",  "525i60",  "625i50_Cut",
};

std::span<const char* const> None(const uint8_t*) { return {}; }

template <const auto& List>
std::span<const char* const> Fixed(const uint8_t*) {
    return List;
}

std::span<const char* const> KV4470OutputFormats(const uint8_t* record) {
    return KV4470OutputFormatEntries(As<KV4470Status>(record).firmwareLo);
}
std::span<const char* const> KV6581OutputFormats(const uint8_t* record) {
    if (kKV6581Model.indexedFormats(As<KV6581Status>(record).firmwareLo)) return kKV6581OutputFormats;
    return kKV6581OutputFormats16Page;
}
std::span<const char* const> KV6581AudioSources(const uint8_t* record) {
    if (As<KV6581Status>(record).sdiOutputSource == 0) return kKV6581AudioFollowHdmi;
    return kKV6581AudioFollowAv;
}

// The KV6580 panel selects the first row of the scaling code, row 0 for a code without one,
// and row 0 for a two-entry list's value above 1.
int KV6580ScalingShown(const uint8_t* record) { return KV6580ScalingRow(As<KV6580Status>(record).scalingCode); }
int KV6580SourceShown(const uint8_t* record) { return As<KV6580Status>(record).source < 2 ? As<KV6580Status>(record).source : 0; }
int KV6580AudioShown(const uint8_t* record) { return As<KV6580Status>(record).audio < 2 ? As<KV6580Status>(record).audio : 0; }
int KV6580AspectShown(const uint8_t* record) {
    return As<KV6580Status>(record).aspectRatio < 2 ? As<KV6580Status>(record).aspectRatio : 0;
}

constexpr auto R = ValueCode::Row;

const std::array<SettingKey, 8> kKV4470Keys{{
    {"output-format", "Output Format", offsetof(KV4470Status, outputFormat), kKV4470SetOutputFormat,
     ValueCode::KV4470Format, KV4470OutputFormats},
    {"colour-space", "HDMI Color Space", offsetof(KV4470Status, colorSpace), kKV4470SetColorSpace, R,
     Fixed<kKV4470ColorSpaceEntries>},
    {"av-output", "AV Output Type", offsetof(KV4470Status, avOutputType), kKV4470SetAvOutputType, R,
     Fixed<kKV4470AvOutputEntries>},
    {"de-embedding", "AES/EBU & Analog Audio from", offsetof(KV4470Status, deEmbedSource), kKV4470SetDeEmbedSource,
     R, Fixed<kKV4470DeEmbedEntries>},
    {"embedding", "HDMI Audio Embedding", offsetof(KV4470Status, embedSource), kKV4470SetEmbedSource, R,
     Fixed<kKV4470EmbedEntries>},
    {"overlays", "Overlays Enable", offsetof(KV4470Status, overlays), kKV4470SetOverlays, R,
     Fixed<kKV4470OverlaysEntries>},
    // The page sends it with SendCommand58: the same frame, command 0x58.
    {"vertical-margin", "Vertical Margin", offsetof(KV4470Status, verticalMargin), kKV4470SetVerticalMargin, R,
     None, 0, 100},
    {"horizontal-margin", "Horizonal Margin", offsetof(KV4470Status, horizontalMargin), kKV4470SetHorizontalMargin,
     R, None, 0, 100},
}};

const std::array<SettingKey, 8> kKV6581Keys{{
    {"output-format", "Output Format", offsetof(KV6581Status, outputFormat), kKV6581SetOutputFormat,
     ValueCode::KV6581Format, KV6581OutputFormats},
    {"sdi-output-source", "SDI Output Source from", offsetof(KV6581Status, sdiOutputSource), kKV6581SetSdiOutputSource,
     R, Fixed<kKV6581SdiOutputSourceEntries>},
    {"sdi-audio-source", "SDI Audio Source from", offsetof(KV6581Status, sdiAudioSource), kKV6581SetSdiAudioSource,
     R, KV6581AudioSources},
    {"overlays", "Overlays Enable", offsetof(KV6581Status, overlays), kKV6581SetOverlays, R,
     Fixed<kKV6581OverlaysEntries>},
    {"vertical-margin", "Vertical Margin", offsetof(KV6581Status, verticalMargin), kKV6581SetVerticalMargin, R, None,
     0, 100},
    {"horizontal-margin", "Horizonal Margin", offsetof(KV6581Status, horizontalMargin), kKV6581SetHorizontalMargin,
     R, None, 0, 100},
    {"image-flip", "Image Flip", offsetof(KV6581Status, imageFlip), kKV6581SetImageFlip, R,
     Fixed<kKV6581ImageFlipEntries>},
    // A list the page keeps hidden; the settings file and the apply-all carry it.
    {"freeze", "Freeze", offsetof(KV6581Status, freeze), kKV6581SetFreeze, R, Fixed<kKV6581FreezeEntries>},
}};

const std::array<SettingKey, 4> kKV6580Keys{{
    {"scaling", "Scaling", offsetof(KV6580Status, scalingCode), kKV6580SetScaling, ValueCode::KV6580Scaling,
     Fixed<kKV6580ScalingEntries>, 0, 0, KV6580ScalingShown, false},
    {"source", "Source", offsetof(KV6580Status, source), kKV6580SetSource, R, Fixed<kKV6580SourceEntries>, 0, 0,
     KV6580SourceShown, false},
    {"audio", "Audio", offsetof(KV6580Status, audio), kKV6580SetAudio, R, Fixed<kKV6580AudioEntries>, 0, 0,
     KV6580AudioShown, false},
    {"aspect-ratio", "Aspect Ratio", offsetof(KV6580Status, aspectRatio), kKV6580SetAspect, R,
     Fixed<kKV6580AspectEntries>, 0, 0, KV6580AspectShown, false},
}};

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::optional<int> ReadNumber(std::string_view text) {
    int value = 0;
    const auto end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::span<const SettingKey> SettingKeys(uint16_t model) {
    switch (model) {
    case kModelKV4470: return kKV4470Keys;
    case kModelKV6581: return kKV6581Keys;
    case kModelKV6580: return kKV6580Keys;
    default: return {};
    }
}

const SettingKey* FindSettingKey(uint16_t model, std::string_view key) {
    for (const SettingKey& row : SettingKeys(model))
        if (SameText(row.key, key)) return &row;
    return nullptr;
}

std::string TrimTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

int ShownRow(const SettingKey& key, const uint8_t* record) {
    return key.shownRow ? key.shownRow(record) : record[key.field];
}

std::optional<std::string> ValueText(const SettingKey& key, const uint8_t* record, int row) {
    const auto entries = key.entries(record);
    if (entries.empty()) return std::to_string(row);
    if (row < 0 || static_cast<size_t>(row) >= entries.size()) return std::nullopt;
    return std::string(entries[static_cast<size_t>(row)]);
}

std::vector<std::string> ValueTexts(const SettingKey& key, const uint8_t* record) {
    std::vector<std::string> texts;
    for (const char* entry : key.entries(record)) texts.push_back(TrimTrailingBlanks(entry));
    return texts;
}

std::optional<int> ParseValue(const SettingKey& key, const uint8_t* record, std::string_view text, std::string& error) {
    const auto entries = key.entries(record);
    if (entries.empty()) {
        std::string_view digits = text;
        if (!digits.empty() && digits.back() == '%') digits.remove_suffix(1);
        const auto number = ReadNumber(digits);
        if (number && *number >= key.min && *number <= key.max) return number;
        error = "'" + std::string(text) + "' is not a value of " + key.key + " (a number from " +
                std::to_string(key.min) + " to " + std::to_string(key.max) + ")";
        return std::nullopt;
    }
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

std::vector<uint8_t> NewestFirmwareRecord(uint16_t model) {
    switch (model) {
    case kModelKV4470: {
        KV4470Status s;
        s.firmwareLo = 0xFF;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&s);
        return {bytes, bytes + sizeof s};
    }
    case kModelKV6581: {
        KV6581Status s;
        s.firmwareLo = 0xFF;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&s);
        return {bytes, bytes + sizeof s};
    }
    case kModelKV6580: {
        KV6580Status s;
        s.firmwareLo = 0xFF;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&s);
        return {bytes, bytes + sizeof s};
    }
    default: return {};
    }
}

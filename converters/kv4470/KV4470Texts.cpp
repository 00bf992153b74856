/*
 * Turns the raw bytes of a KV4470 record into the texts the pages show, and holds the entries of
 * the pages' lists. Input codes are sparse and are searched for in a table, while the other values
 * are used directly as positions in an array. The output format list depends on the firmware byte,
 * so a row has a meaning only together with that byte. Bytes without an entry give a fallback
 * text, never an out-of-range read.
 */
#include "converters/kv4470/KV4470Texts.h"

#include "converters/kv4470/KV4470Reply.h"

namespace {

constexpr const char* kNoSignal = "No Signal";
// One space, not an empty string; the read-outs built on TextOrBlank fall back to it.
constexpr const char* kBlank = " ";

struct InputFormat {
    uint8_t code;
    const char* text;
};
// Found by code, so the order of the rows does not matter, but a repeated code would give only its
// first text. The array size must equal the number of rows: a spare element would be code 0 with a
// null text, and code 0 would then count as a signal.
constexpr std::array<InputFormat, 18> kInputFormats{{
    {5, "720p24"},   {7, "1080p24"},  {9, "720p25"},   {11, "1080p25"},   {13, "720p30"},
    {15, "1080p30"}, {16, "625i50"},  {19, "1080i50"}, {20, "525i60"},    {23, "1080i60"},
    {25, "720p50"},  {27, "1080p50"}, {29, "720p60"},  {30, "1035i60"},   {31, "1080p60"},
    {39, "1080psf24"}, {51, "1080psf25"}, {55, "1080psf30"},
}};

// A row's position is the value kept in KV4470Status::outputFormat, so inserting or moving a row
// changes what stored records mean.
constexpr std::array<const char*, 23> kIndexedOutputFormats = {
    "Follow Input", "1080p60", "1080p59.94", "1080p50", "1080p30", "1080p29.97", "1080p25", "1080p24",
    "1080p23.98",   "1080i60", "1080i59.94", "1080i50", "720p60",  "720p59.94",  "720p50",  "720p30",
    "720p29.97",    "720p25",  "720p24",     "576i50",  "480i60",  "480i59.94",  "576i50_Cut",
};
// Same start as the longer list, but the rows part from row 2 on: row 3 is 1080p30 here and
// 1080p50 there.
constexpr std::array<const char*, 16> kPlainOutputFormats = {
    "Follow Input", "1080p60", "1080p50", "1080p30", "1080p25", "1080p24", "1080i60", "1080i50",
    "720p60",       "720p50",  "720p30",  "720p25",  "720p24",  "576i50",  "480i60",  "576i50_Cut",
};

constexpr std::array<const char*, 2> kAvOutputTexts = {"NTSC", "PAL"};
constexpr std::array<const char*, 8> kDeEmbedTexts = {
    "SDI Channel 1-2 ",   "SDI Channel 3-4 ",   "SDI Channel 5-6 ",   "SDI Channel 7-8 ",
    "SDI Channel 9-10 ",  "SDI Channel 11-12 ", "SDI Channel 13-14 ", "SDI Channel 15-16 ",
};
constexpr std::array<const char*, 4> kEmbedTexts = {"SDI Channel 1-8", "SDI Channel 9-16", "AES/EBU Audio ",
                                                    "Analog Audio "};
constexpr std::array<const char*, 4> kColorSpaceTexts = {"RGB 4:4:4 ", "YUV 4:2:2 ", "YUV 4:4:4 ", "DVI RGB 4:4:4 "};

// N comes from the table passed in, so the bound follows the table's size. For kAvOutputTexts,
// value 1 gives "PAL" and value 2 the blank.
template <size_t N>
const char* TextOrBlank(const std::array<const char*, N>& texts, uint8_t value) {
    return value < N ? texts[value] : kBlank;
}

}  // namespace

const char* KV4470InputFormatText(uint8_t code) {
    for (const InputFormat& format : kInputFormats)
        if (format.code == code) return format.text;
    return kNoSignal;
}

bool KV4470InputHasSignal(uint8_t code) {
    for (const InputFormat& format : kInputFormats)
        if (format.code == code) return true;
    return false;
}

// Both lists have static storage, so the returned span stays valid for the whole run of the
// program.
std::span<const char* const> KV4470OutputFormatEntries(uint8_t firmwareLo) {
    if (KV4470IndexedFormats(firmwareLo)) return kIndexedOutputFormats;
    return kPlainOutputFormats;
}

// The firmware must already be in the record when this is called, since it selects the list. Row
// 16 reads "720p29.97" with firmware 44 and "No Signal" with firmware 43, whose list ends at row
// 15.
const char* KV4470OutputFormatText(const KV4470Status& status) {
    const auto entries = KV4470OutputFormatEntries(status.firmwareLo);
    return status.outputFormat < entries.size() ? entries[status.outputFormat] : kNoSignal;
}

const char* KV4470AvOutputText(uint8_t avOutputType) { return TextOrBlank(kAvOutputTexts, avOutputType); }
const char* KV4470DeEmbedText(uint8_t deEmbedSource) { return TextOrBlank(kDeEmbedTexts, deEmbedSource); }
const char* KV4470EmbedText(uint8_t embedSource) { return TextOrBlank(kEmbedTexts, embedSource); }
const char* KV4470ColorSpaceText(uint8_t colorSpace) { return TextOrBlank(kColorSpaceTexts, colorSpace); }

// The entries keep the row order of the read-out tables above but have no trailing blanks, so the
// two sets cannot be swapped or compared as equal strings.
const std::array<const char*, 4> kKV4470ColorSpaceEntries = {"RGB 4:4:4", "YUV 4:2:2", "YUV 4:4:4", "DVI RGB 4:4:4"};
const std::array<const char*, 2> kKV4470AvOutputEntries = {"NTSC", "PAL"};
const std::array<const char*, 8> kKV4470ColourEntries = {"Black", "Bule",    "Green",  "Cyan",
                                                         "Red",   "Magenta", "Yellow", "White"};
const std::array<const char*, 8> kKV4470DeEmbedEntries = {
    "SDI Channel 1-2",  "SDI Channel 3-4",   "SDI Channel 5-6",   "SDI Channel 7-8",
    "SDI Channel 9-10", "SDI Channel 11-12", "SDI Channel 13-14", "SDI Channel 15-16",
};
const std::array<const char*, 3> kKV4470HdmiAudioSourceEntries = {"Follow SDI", "AES/EBU Audio", "Analog Audio"};
const std::array<const char*, 4> kKV4470HdmiChannelEntries = {"HDMI Channel 1-2", "HDMI Channel 3-4",
                                                              "HDMI Channel 5-6", "HDMI Channel 7-8"};
const std::array<const char*, 3> kKV4470OverlaysEntries = {"ON", "OFF", "Delay 5 seconds"};
const std::array<const char*, 4> kKV4470EmbedEntries = {"SDI Channel 1-8", "SDI Channel 9-16", "AES/EBU Audio",
                                                        "Analog Audio"};

/*
 * Words the KV6581's state for its status page and supplies the entries of its lists. Two values
 * cannot be read alone: an input code depends on the SDI output source, and an output row depends
 * on the firmware byte. The text functions check ranges before indexing and return string
 * literals, so callers have nothing to free.
 */
#include "converters/kv6581/KV6581Texts.h"

#include "converters/kv6581/KV6581Reply.h"

namespace {

// Indexed directly by the AV input code, from 0 for PAL to 6 for PAL-60.
constexpr std::array<const char*, 7> kAvInputs = {"PAL", "NTSC", "SECAM", "NTSC443", "PAL-M", "PAL-N", "PAL-60"};

// HDMI input codes 47 to 64.
constexpr uint8_t kFirstHdmiInput = 47;
// Indexed by code minus 47, so code 47 is "480i60" and code 64 is "1080p60".
constexpr std::array<const char*, 18> kHdmiInputs = {
    "480i60",  "480p60",  "576i50",  "576p50",  "720p24",      "720p25",  "720p30",  "720p50",  "720p60",
    "1080i50", "1080i60", "1080i50", "1080i50euro", "1080p24", "1080p25", "1080p30", "1080p50", "1080p60",
};
constexpr uint8_t kHdmiNoSignal = 255;

// The older firmware's 16 rows as the status page writes them, trailing blanks included.
constexpr std::array<const char*, 16> kStatusOutputFormats16 = {
    "Follow Input ", "1080p60", "1080p50", "1080p30", "1080p25", "1080p24 ", "1080i60 ", "1080i50",
    "720p60 ",       "720p50",  "720p30 ", "720p25",  "720p24",  "625i50 ",  "525i60 ",  "625i50_Cut",
};

}  // namespace

const std::array<const char*, 24> kKV6581OutputFormats = {
    "Follow Input", "1080p60", "1080p59.94", "1080p50",   "1080p30", "1080p29.97", "1080p25",   "1080p24",
    "1080p23.98",   "1080i60", "1080i59.94", "1080i50",   "720p60",  "720p59.94",  "720p50",    "720p30",
    "720p29.97",    "720p25",  "720p24",     "720p23.98", "625i50",  "525i60",     "525i59.94", "625i50_Cut",
};

// Same rows and order as kStatusOutputFormats16 but without the trailing blanks; a row changed in
// one must be changed in the other.
const std::array<const char*, 16> kKV6581OutputFormats16 = {
    "Follow Input", "1080p60", "1080p50", "1080p30", "1080p25", "1080p24", "1080i60", "1080i50",
    "720p60",       "720p50",  "720p30",  "720p25",  "720p24",  "625i50",  "525i60",  "625i50_Cut",
};

const std::array<const char*, 2> kKV6581SdiOutputSourceEntries = {"HDMI", "AV"};
// This list and the next differ only in row 0, since audio source 0 follows whichever video source
// is chosen.
const std::array<const char*, 3> kKV6581AudioFollowHdmiEntries = {"Follow HDMI", "AES/EBU Audio Input",
                                                                  "Analog Audio Input"};
const std::array<const char*, 3> kKV6581AudioFollowAvEntries = {"Follow AV", "AES/EBU Audio Input",
                                                                "Analog Audio Input"};
const std::array<const char*, 3> kKV6581OverlaysEntries = {"ON", "OFF", "Delay 5 seconds"};
const std::array<const char*, 4> kKV6581ImageFlipEntries = {"Normal", "Horizonal Only", "Vertical Only",
                                                            "Horizonal & Vertical"};
const std::array<const char*, 2> kKV6581FreezeEntries = {"OFF", "ON"};

const char* KV6581InputFormatText(uint8_t sdiOutputSource, uint8_t inputFormat) {
    // Every source but 0 is read as AV here. Code 2 is then "SECAM", and code 7 is past the table
    // and gives "No Signal".
    if (sdiOutputSource != 0) return inputFormat < kAvInputs.size() ? kAvInputs[inputFormat] : "No Signal";
    if (inputFormat >= kFirstHdmiInput && inputFormat < kFirstHdmiInput + kHdmiInputs.size())
        return kHdmiInputs[inputFormat - kFirstHdmiInput];
    return inputFormat == kHdmiNoSignal ? "No Signal" : "No Singal";
}

// Repeats the range tests of KV6581InputFormatText, so a format added there is counted as a signal
// here only if both use the same bounds. With HDMI, codes 47 to 64 pass and 65 does not.
bool KV6581InputHasSignal(uint8_t sdiOutputSource, uint8_t inputFormat) {
    if (sdiOutputSource != 0) return inputFormat < kAvInputs.size();
    return inputFormat >= kFirstHdmiInput && inputFormat < kFirstHdmiInput + kHdmiInputs.size();
}

const char* KV6581OutputFormatText(uint8_t firmwareLo, uint8_t outputFormat) {
    // The lists differ from row 2 on: row 2 is "1080p59.94" from firmware 17 and "1080p50" before
    // it. Row 16 exists only in the longer list.
    if (KV6581IndexedFormats(firmwareLo))
        return outputFormat < kKV6581OutputFormats.size() ? kKV6581OutputFormats[outputFormat] : "No Signal";
    return outputFormat < kStatusOutputFormats16.size() ? kStatusOutputFormats16[outputFormat] : "No Signal";
}

const char* KV6581SdiOutputSourceText(uint8_t sdiOutputSource) {
    switch (sdiOutputSource) {
    case 0: return "HDMI";
    case 1: return "AV";
    default: return "";
    }
}

const char* KV6581SdiAudioSourceText(uint8_t sdiOutputSource, uint8_t sdiAudioSource) {
    switch (sdiAudioSource) {
    // Tests the source against 0, as the input functions do, so the audio text and the input text
    // agree on what counts as AV.
    case 0: return sdiOutputSource == 0 ? "Follow HDMI" : "Follow AV";
    case 1: return "AES/EBU Audio Input";
    case 2: return "Analog Audio Input";
    default: return "";
    }
}

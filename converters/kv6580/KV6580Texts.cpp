/*
 * Gives the KV6580 panel its input status texts and list entries. The text and the signal test
 * accept the same range of codes, so they must change together.
 */
#include "converters/kv6580/KV6580Texts.h"

namespace {
constexpr std::array<const char*, 18> kInputStatusTexts = {
    "525i60",    "625i50",    "720p24",    "720p25",  "720p30",  "720p50",
    "720p60",    "1080psf24", "1080psf25", "1080psf30", "1035i60", "1080i50",
    "1080i60",   "1080p24",   "1080p25",   "1080p30", "1080p50", "1080p60",
};
}  // namespace

// Each row pairs with the same row of KV6580ScalingCodes: row 0, 1080p60, is sent as 0x0F.
const std::array<const char*, 14> kKV6580ScalingEntries = {
    "1080p60", "1080p59.94", "1080p50", "1080p30", "1080p29.97", "1080p25", "1080p24",
    "1080p23.98", "1080i60", "1080i59.94", "1080i50", "720p60", "720p59.94", "720p50",
};
const std::array<const char*, 2> kKV6580SourceEntries = {"HDMI", "Auto"};
const std::array<const char*, 2> kKV6580AudioEntries = {"Analog Audio", "Follow Input"};
const std::array<const char*, 2> kKV6580AspectEntries = {"4:3", "16:9"};

const char* KV6580InputStatusText(uint8_t code) {
    // Codes start at 1 and the array at 0: code 1 reads element 0, "525i60", and code 18 reads
    // element 17, "1080p60".
    if (code >= 1 && code <= kInputStatusTexts.size()) return kInputStatusTexts[code - 1u];
    return "No Signal";
}

bool KV6580InputHasSignal(uint8_t code) { return code >= 1 && code <= kInputStatusTexts.size(); }

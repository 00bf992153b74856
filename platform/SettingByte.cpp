#include "platform/SettingByte.h"

#include <optional>
#include <string>

namespace platform {

namespace {
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

std::uint8_t SettingTextToByte(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Only the low eight bits are kept, so the number is kept modulo 256 as it is read.
    unsigned value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = (value * 10 + static_cast<unsigned>(text[i] - '0')) & 0xFFu;
    }
    if (negative) value = (0x100u - value) & 0xFFu;
    return static_cast<std::uint8_t>(value);
}

std::uint8_t ReadSettingByte(const PrivateProfile& profile, std::string_view section, std::string_view key) {
    const std::optional<std::string> value = profile.value(section, key);
    if (!value) return 0;
    return SettingTextToByte(std::string_view(*value).substr(0, kSettingTextLimit));
}

}  // namespace platform

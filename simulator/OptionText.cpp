/*
 * Splits option text into lists and key/value fields and reads bounded numbers from it.
 */
#include "simulator/OptionText.h"

#include <charconv>
#include <sstream>

namespace sim {

// Empty parts in the middle are kept but not one at the end: "a,,b" gives three parts, "a," one
// and empty text none.
std::vector<std::string> SplitText(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) parts.push_back(part);
    return parts;
}

OptionField ReadOptionField(const std::string& field) {
    // The first '=' splits, so "k=a=b" has the value "a=b".
    const auto eq = field.find('=');
    if (eq == std::string::npos) return {field, "", false};
    return {field.substr(0, eq), field.substr(eq + 1), true};
}

bool ParseNumber(const std::string& text, int& out, int min, int max, int base) {
    std::string digits = text;
    if (base == 16 && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits = digits.substr(2);
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // Trailing characters fail too, as in "12x"; out is then left unchanged.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value < min || value > max)
        return false;
    out = value;
    return true;
}

}  // namespace sim

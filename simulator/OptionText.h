#pragma once
// The small pieces of the --simulate syntax: lists split at a separator, "key=value" fields
// and bounded numbers.

#include <string>
#include <vector>

namespace sim {

std::vector<std::string> SplitText(const std::string& text, char separator);

struct OptionField {
    std::string key;
    std::string value;
    bool hasValue = false;  // "key=value" rather than "key"
};
OptionField ReadOptionField(const std::string& field);

// The whole text as a number in [min, max]; base 16 also takes a "0x" prefix.
bool ParseNumber(const std::string& text, int& out, int min, int max, int base = 10);

}  // namespace sim

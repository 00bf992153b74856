/*
 * Resolves a DEV word by trying number, device path, model name and custom name in that order, and
 * stops at the first kind that settles it. The candidates point into the caller's `converters`,
 * which must outlive the match.
 */
#include "cli/DeviceSelection.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

bool SameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

DeviceMatch MatchDevice(const std::string& dev, const std::vector<ConverterInfo>& converters,
                        const std::function<std::optional<std::string>(const ConverterInfo&)>& nameOf) {
    DeviceMatch match;
    if (!dev.empty() && std::all_of(dev.begin(), dev.end(), [](unsigned char c) { return std::isdigit(c); })) {
        int number = 0;
        const auto [ptr, ec] = std::from_chars(dev.data(), dev.data() + dev.size(), number);
        // A word of digits alone never goes on to be tried as a name: with three converters
        // connected, "4" returns no candidate, and so does a number too large for int, which
        // from_chars reports as an error.
        if (ec == std::errc() && number >= 1 && number <= static_cast<int>(converters.size()))
            match.candidates.push_back(&converters[static_cast<size_t>(number - 1)]);
        return match;
    }
    for (const ConverterInfo& c : converters)
        if (!c.path.empty() && c.path == dev) {
            match.candidates.push_back(&c);
            return match;
        }
    for (const ConverterInfo& c : converters)
        if (SameLetters(c.modelName, dev)) match.candidates.push_back(&c);
    if (!match.candidates.empty()) return match;
    for (const ConverterInfo& c : converters) {
        const auto name = nameOf(c);
        if (name && !dev.empty() && *name == dev) match.candidates.push_back(&c);
    }
    return match;
}

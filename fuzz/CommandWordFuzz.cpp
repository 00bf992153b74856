// The words korventa reads from its command line: KEY=VALUE against each model's settings,
// and DEV against a list of converters. A value read must be one the converter can take and
// read back as the same row; a DEV can only ever name converters of the list.

#include "cli/DeviceSelection.h"
#include "cli/SettingKeys.h"
#include "fuzz/FuzzCheck.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

void CheckAssignment(uint16_t model, const std::string& word) {
    const size_t eq = word.find('=');
    if (eq == std::string::npos) return;
    const SettingKey* key = FindSettingKey(model, word.substr(0, eq));
    if (!key) return;
    const std::vector<uint8_t> record = NewestFirmwareRecord(model);
    std::string error;
    const std::optional<int> row = ParseValue(*key, record.data(), word.substr(eq + 1), error);
    if (!row) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    const auto entries = key->entries(record.data());
    if (entries.empty()) {
        FUZZ_CHECK(*row >= key->min && *row <= key->max);
    } else {
        FUZZ_CHECK(*row >= 0 && static_cast<size_t>(*row) < entries.size());
    }
    // The text the page shows for that row reads back as the same row.
    const std::optional<std::string> text = ValueText(*key, record.data(), *row);
    FUZZ_CHECK(text.has_value());
    std::string again;
    FUZZ_CHECK(ParseValue(*key, record.data(), *text, again) == row);
}

void CheckDevice(const std::string& dev) {
    const std::vector<ConverterInfo> converters = {
        {1, 1, "KV4470", "1-1:1.0"}, {2, 2, "KV6581", "1-2:1.0"}, {3, 1, "KV4470", "1-3:1.0"}};
    const auto nameOf = [](const ConverterInfo& c) -> std::optional<std::string> {
        if (c.number == 2) return std::nullopt;
        return c.number == 1 ? "Rack A" : "rack a";
    };
    const DeviceMatch match = MatchDevice(dev, converters, nameOf);
    for (const ConverterInfo* c : match.candidates)
        FUZZ_CHECK(c >= converters.data() && c < converters.data() + converters.size());
    // A number picks at most that one converter.
    if (!dev.empty() && std::all_of(dev.begin(), dev.end(), [](unsigned char ch) { return std::isdigit(ch); }))
        FUZZ_CHECK(match.candidates.size() <= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::SetTraceEnabled(false);
    if (size < 1) return 0;
    const std::string word(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] < 0x80)
        CheckAssignment(static_cast<uint16_t>(data[0] % 3 + 1), word);
    else
        CheckDevice(word);
    return 0;
}

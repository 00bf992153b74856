#include "cli/SettingsDrift.h"

#include <algorithm>

SettingsDrift CompareWithFile(ConverterAccess& access, const std::filesystem::path& file) {
    SettingsDrift drift;
    const ConverterInfo* converter = access.current();
    uint8_t* record = access.record();
    if (!converter || !record) {
        drift.read = {false, "no converter is open"};
        return drift;
    }
    const std::vector<uint8_t> device(record, record + access.recordSize());
    drift.read = access.loadSettingsFile(file);
    if (drift.read.ok) {
        const auto text = [](const SettingKey& key, const uint8_t* bytes, int row) {
            return TrimTrailingBlanks(ValueText(key, bytes, row).value_or("row " + std::to_string(row)));
        };
        for (const SettingKey& key : SettingKeys(converter->model)) {
            if (!ConverterAccess::KeyInSettingsFile(converter->model, key)) continue;
            const int wanted = ShownRow(key, record);
            const int actual = ShownRow(key, device.data());
            if (actual == wanted) continue;
            drift.differences.push_back({&key, actual, text(key, device.data(), actual), wanted, text(key, record, wanted)});
        }
    }
    std::copy(device.begin(), device.end(), record);
    return drift;
}

/*
 * Finds the settings that a converter and a settings file show differently. The file is loaded
 * into the link's own record, so the converter's values are copied first and put back at the end,
 * whether or not the file could be read.
 */
#include "cli/SettingsDrift.h"

#include "cli/ConverterAccess.h"

#include <algorithm>

SettingsDrift CompareWithFile(ConverterLink& access, const std::filesystem::path& file) {
    SettingsDrift drift;
    const ConverterInfo* converter = &access.info();
    uint8_t* record = access.record();
    const std::vector<uint8_t> device(record, record + access.recordSize());
    drift.read = access.loadSettingsFile(file);
    if (drift.read.ok) {
        const auto text = [](const SettingKey& key, const uint8_t* bytes, int row) {
            // A row without a text is named by its number, such as "row 7".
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

/*
 * Moves setting bytes between a model's record and its settings file, with the row table as the
 * only link between the two. Both directions walk the same rows, so a byte saved under a section
 * and key comes back to the same offset. Each direction ends in a trace line and hands the reason
 * for a failure back to the caller.
 */
#include "converters/common/SettingsFile.h"

#include "platform/SettingByte.h"
#include "platform/Trace.h"

#include <vector>


platform::ProfileWriteResult SaveSettings(const std::filesystem::path& file, std::span<const SettingRow> rows,
                                          const uint8_t* record) {
    std::vector<platform::ProfileEdit> edits;
    // std::to_string widens the byte to int, so a byte of 10 is written as the text 10 and not as
    // a control character.
    for (const SettingRow& row : rows) edits.push_back({row.section, row.key, std::to_string(record[row.offset])});
    auto result = platform::SaveProfile(file, edits);
    platform::Trace("save settings %s: %s\n", file.c_str(), result ? "written" : result.error.c_str());
    return result;
}

SettingsLoad LoadSettings(const std::filesystem::path& file, std::span<const SettingRow> rows, uint8_t* record) {
    std::vector<platform::ProfileKey> keys;
    for (const SettingRow& row : rows) keys.push_back({row.section, row.key});
    const platform::ProfileLoad load = platform::LoadProfile(file, keys);
    if (!load.usable()) {
        platform::Trace("load settings %s: %s\n", file.c_str(), load.reason.c_str());
        return {false, load.reason};
    }
    for (const SettingRow& row : rows) record[row.offset] = platform::ReadSettingByte(load.profile, row.section, row.key);
    platform::Trace("load settings %s: read\n", file.c_str());
    return {true, {}};
}

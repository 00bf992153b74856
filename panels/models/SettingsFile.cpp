/*
 * Saves and reloads a model's settings as small decimal numbers in a profile file, driven by one
 * table per model. A row ties a section and key to a byte offset in the model's status record, so
 * one save routine and one load routine serve both models. Saving turns the record's bytes into
 * edits for the profile writer; loading goes the other way and touches the record only once the
 * file has proved usable. The record arrives as bare bytes, so the caller must pass the rows and
 * the record of the same model.
 */
#include "panels/models/SettingsFile.h"

#include "panels/models/KV4470Status.h"
#include "panels/models/KV6581Status.h"
#include "platform/SettingByte.h"
#include "platform/Trace.h"

#include <array>
#include <cstddef>
#include <vector>

namespace {

// Stored in this order; "Output Format" stands in two sections with two meanings.
const std::array<SettingRow, 15> kKV4470Rows{{
    {"Page_Scale/Output", "Output Format", offsetof(KV4470Status, outputFormat)},
    {"Page_Scale/Output", "HDMI Output Type", offsetof(KV4470Status, colorSpace)},
    {"Page_Scale/Output", "CVBS Output Type", offsetof(KV4470Status, avOutputType)},
    {"Page_Audio", "Audio De-Embedding", offsetof(KV4470Status, deEmbedSource)},
    {"Page_Audio", "Audio Embedding", offsetof(KV4470Status, embedSource)},
    {"Page_Overlays", "Input Format", offsetof(KV4470Status, overlayItems) + 0},
    {"Page_Overlays", "Output Format", offsetof(KV4470Status, overlayItems) + 1},
    {"Page_Overlays", "AES/EBU Embedding", offsetof(KV4470Status, overlayItems) + 2},
    {"Page_Overlays", "AES/EBU De-Embedding", offsetof(KV4470Status, overlayItems) + 3},
    {"Page_Overlays", "Analog Embedding", offsetof(KV4470Status, overlayItems) + 4},
    {"Page_Overlays", "Analog De-Embedding", offsetof(KV4470Status, overlayItems) + 5},
    {"Page_Overlays", "Overlays Enable", offsetof(KV4470Status, overlays)},
    {"Page_Overlays", "Virtical Margin", offsetof(KV4470Status, verticalMargin)},
    {"Page_Overlays", "Horiznoal Margin", offsetof(KV4470Status, horizontalMargin)},
    {"Page_Func", "Configuration", offsetof(KV4470Status, applyMode)},
}};

// The section and key texts are the file format: with a changed spelling here, values already
// saved under the old text would no longer be found.
const std::array<SettingRow, 9> kKV6581Rows{{
    {"Page_Scale/Output", "Output Format", offsetof(KV6581Status, outputFormat)},
    {"Page_Scale/Output", "Output Source From", offsetof(KV6581Status, sdiOutputSource)},
    {"Page_Scale/Output", "Audio Source From", offsetof(KV6581Status, sdiAudioSource)},
    {"Page_Overlays", "Overlays Enable", offsetof(KV6581Status, overlays)},
    {"Page_Overlays", "Virtical Margin", offsetof(KV6581Status, verticalMargin)},
    {"Page_Overlays", "Horiznoal Margin", offsetof(KV6581Status, horizontalMargin)},
    {"Page_Overlays", "Mirror Image", offsetof(KV6581Status, imageFlip)},
    {"Page_Overlays", "Screen Freeze", offsetof(KV6581Status, freeze)},
    {"Page_Func", "Configuration", offsetof(KV6581Status, applyMode)},
}};

}  // namespace

// The tables share names such as "Page_Func" / "Configuration", so in one common file the models
// would overwrite each other's values.
const char* const kKV4470SettingsFile = "userSettings_kv4470.ini";
const char* const kKV6581SettingsFile = "userSettings_kv6581.ini";

// The spans view tables with static storage, so a caller may keep them.
std::span<const SettingRow> KV4470SettingRows() { return kKV4470Rows; }
std::span<const SettingRow> KV6581SettingRows() { return kKV6581Rows; }

platform::ProfileWriteResult SaveSettings(const std::filesystem::path& file, std::span<const SettingRow> rows,
                                          const uint8_t* record) {
    std::vector<platform::ProfileEdit> edits;
    // to_string takes the byte as an int, so a stored 7 is written as the text "7" and not as the
    // character with code 7.
    for (const SettingRow& row : rows) edits.push_back({row.section, row.key, std::to_string(record[row.offset])});
    auto result = platform::SaveProfile(file, edits);
    platform::Trace("save settings %s: %s\n", file.c_str(), result ? "written" : result.error.c_str());
    return result;
}

SettingsLoad LoadSettings(const std::filesystem::path& file, std::span<const SettingRow> rows, uint8_t* record) {
    std::vector<platform::ProfileKey> keys;
    for (const SettingRow& row : rows) keys.push_back({row.section, row.key});
    const platform::ProfileLoad load = platform::LoadProfile(file, keys);
    // Leaving here, before the first assignment, keeps the caller's record as it was; the loader's
    // reason goes back with the failure.
    if (!load.usable()) {
        platform::Trace("load settings %s: %s\n", file.c_str(), load.reason.c_str());
        return {false, load.reason};
    }
    for (const SettingRow& row : rows) record[row.offset] = platform::ReadSettingByte(load.profile, row.section, row.key);
    platform::Trace("load settings %s: read\n", file.c_str());
    return {true, {}};
}

/*
 * Lists the converters on the USB bus, opens links to them, and answers questions about models,
 * settings files and names without a device. A scan fills the list that converters() returns, and
 * an entry of it is what open() needs to create a link. The remaining functions are static and
 * work from the model table and the code page conversions, so they need no scan.
 */
#include "cli/ConverterAccess.h"

#include "converters/common/NameRules.h"
#include "converters/common/SettingsFile.h"
#include "converters/models/ModelTable.h"
#include "platform/CodePage.h"
#include "platform/ProfileFile.h"

#include <cstring>


namespace {

// An unknown model gives an empty span, so callers loop over nothing and need no test of their
// own.
std::span<const SettingRow> FileRows(uint16_t model) {
    const ConverterModel* m = FindModel(model);
    return m ? m->settingRows : std::span<const SettingRow>{};
}

}  // namespace

ConverterAccess::ConverterAccess(platform::HidBackend& backend) : backend_(backend) {}

std::optional<std::vector<ConverterInfo>> ConverterAccess::scan() {
    // Cleared first, so after a scan that fails converters() is empty and does not show the
    // previous result.
    converters_.clear();
    // The table is the scan's scratch: the converters are opened on links of their own.
    const auto table = std::make_unique<DeviceTable>();
    std::vector<platform::HidInterfaceInfo> interfaces;
    bool endedEarly = false;
    const int found = ScanDevices(backend_, *table, IsConverterModel, &endedEarly, &interfaces);
    if (endedEarly) return std::nullopt;
    // Converter numbers start at 1 and the interfaces at 0: with two found, number 2 is described
    // by interfaces[1].
    for (int k = 1; k <= found; ++k) {
        const platform::HidInterfaceInfo& interface = interfaces[static_cast<size_t>(k - 1)];
        ConverterInfo info;
        info.number = k;
        info.model = interface.versionNumber;
        const char* name = ModelName(interface.versionNumber);
        info.modelName = name ? name : "";
        info.path = interface.path;
        info.port = interface.usbPort;
        info.interfacePath = interface.interfacePath;
        converters_.push_back(std::move(info));
    }
    return converters_;
}

std::unique_ptr<ConverterLink> ConverterAccess::open(const ConverterInfo& converter, OpenFailure& failure) {
    return ConverterLink::Open(backend_, converter, failure);
}

std::string ConverterAccess::StagedName(const std::u16string& name) { return platform::ToUtf8(::StagedName(name)); }

std::optional<ConverterAccess::FileModels> ConverterAccess::SettingsFileModels(const std::filesystem::path& file,
                                                                             std::string& reason) {
    const platform::ProfileLoad load = platform::LoadProfile(file);
    if (!load.usable()) {
        reason = load.reason;
        return std::nullopt;
    }
    // Rows count as the same when section and key text both match, since these are what identify a
    // value in the file.
    const auto inOtherModel = [](const ConverterModel* model, const SettingRow& row) {
        for (const ConverterModel* other : ModelTable())
            for (const SettingRow& o : other->settingRows)
                if (other != model && std::strcmp(o.section, row.section) == 0 && std::strcmp(o.key, row.key) == 0)
                    return true;
        return false;
    };
    FileModels models;
    for (const ConverterModel* model : ModelTable()) {
        bool takes = false, names = false;
        for (const SettingRow& row : model->settingRows) {
            if (!load.profile.contains(row.section, row.key)) continue;
            takes = true;
            // One key found in no other model's rows is enough. A file holding just keys that two
            // models share puts both in `takers` and neither in `named`.
            names = names || !inOtherModel(model, row);
        }
        if (takes) models.takers.push_back(model->versionNumber);
        if (names) models.named.push_back(model->versionNumber);
    }
    return models;
}

bool ConverterAccess::KeyInSettingsFile(uint16_t model, const SettingKey& key) {
    for (const SettingRow& row : FileRows(model))
        if (row.offset == key.field) return true;
    return false;
}

std::optional<uint16_t> ConverterAccess::ModelByName(std::string_view name) {
    const ConverterModel* model = FindModelByName(name);
    return model ? std::optional<uint16_t>(model->versionNumber) : std::nullopt;
}

std::string ConverterAccess::ModelNameOf(uint16_t model) {
    const char* name = ModelName(model);
    return name ? name : "";
}

bool ConverterAccess::NameCharacterRefused(char16_t c, std::string& why) {
    if (c == kNameRefusedCharacter) {
        why = "the name may not hold '#'";
        return true;
    }
    // The conversion shows an unmappable character as "?", so a real "?" must be let through
    // before the comparison. U+FFFD is the Unicode replacement character, standing for text that
    // could not be decoded.
    if (c == 0xFFFD || (c != u'?' && platform::ToAnsiCodePage(std::u16string(1, c)) == "?")) {
        why = "the name holds a character outside Windows-1252";
        return true;
    }
    return false;
}

std::u16string ConverterAccess::NameFromUtf8(const std::string& text) { return platform::FromUtf8(text); }

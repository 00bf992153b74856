#include "cli/ConverterAccess.h"

#include "converters/common/ModelTransactions.h"
#include "converters/common/NameRules.h"
#include "converters/common/PcControlCheck.h"
#include "converters/common/SettingsFile.h"
#include "converters/kv4470/KV4470Texts.h"
#include "converters/kv4470/KV4470Transactions.h"
#include "converters/kv6580/KV6580ScalingCodes.h"
#include "converters/kv6580/KV6580Texts.h"
#include "converters/kv6581/KV6581Texts.h"
#include "converters/kv6581/KV6581Transactions.h"
#include "converters/models/ControlPanelState.h"
#include "converters/models/ModelTable.h"
#include "devicelink/DevicePath.h"
#include "platform/CodePage.h"
#include "platform/ProfileFile.h"

#include <cstring>

namespace {

std::span<const SettingRow> FileRows(uint16_t model) {
    const ConverterModel* m = FindModel(model);
    return m ? m->settingRows : std::span<const SettingRow>{};
}

}  // namespace

ConverterAccess::ConverterAccess(platform::HidBackend& backend)
    : backend_(backend), state_(std::make_unique<ControlPanelState>()) {}

ConverterAccess::~ConverterAccess() { close(); }

std::optional<std::vector<ConverterInfo>> ConverterAccess::scan() {
    close();
    converters_.clear();
    ControlPanelState& s = *state_;
    bool endedEarly = false;
    const int found = ScanDevices(
        backend_, s.deviceTable, [&s](uint16_t versionNumber) { return s.knowsModel(versionNumber); }, &endedEarly);
    if (endedEarly) return std::nullopt;
    // The interface path of each row, found by the rule that opening uses.
    const auto interfaces = backend_.enumerate();
    for (int k = 1; k <= found; ++k) {
        const DeviceEntry& row = s.deviceTable[static_cast<size_t>(k - 1)];
        ConverterInfo info;
        info.number = k;
        info.model = row.versionNum;
        const char* name = ModelName(row.versionNum, s.models);
        info.modelName = name ? name : "";
        if (interfaces)
            for (const auto& candidate : *interfaces) {
                if (candidate.vendorId != row.vid || candidate.productId != row.pid) continue;
                const ParsedDevicePath parsed = ParseDevicePath(candidate.interfacePath);
                if (parsed.addr == row.addr &&
                    std::strncmp(row.pathTail.data(), parsed.tail.c_str(), parsed.tail.size()) == 0) {
                    info.path = candidate.path;
                    break;
                }
            }
        converters_.push_back(std::move(info));
    }
    return converters_;
}

bool ConverterAccess::open(int number, OpenFailure& failure) {
    close();
    ControlPanelState& s = *state_;
    DeviceEntry* row = DeviceRow(s.deviceTable, number);
    failure = OpenFailure{};
    if (!row || number > static_cast<int>(converters_.size())) return false;
    if (OpenDevice(backend_, *row, &failure) != 0 || !row->handle) return false;
    s.selectedDevice = number;
    current_ = &converters_[static_cast<size_t>(number - 1)];
    model_ = FindModel(current_->model, s.models);
    return true;
}

void ConverterAccess::close() {
    for (DeviceEntry& row : state_->deviceTable) row.handle.reset();
    state_->selectedDevice = 0;
    current_ = nullptr;
    model_ = nullptr;
}

bool ConverterAccess::answered(uint32_t before) const {
    return model_ && state_->repliesDecoded != before && state_->lastReplyCommand == model_->readAll;
}

bool ConverterAccess::refresh() {
    if (!model_) return false;
    const uint32_t before = state_->repliesDecoded;
    RefreshModel(*state_, *model_);
    return answered(before);
}

uint8_t* ConverterAccess::record() { return model_ ? model_->record(*state_).data() : nullptr; }

size_t ConverterAccess::recordSize() const { return model_ ? model_->record(*state_).size() : 0; }

std::string ConverterAccess::name() const {
    if (!model_) return {};
    const std::u16string& n = (*state_).*model_->customName;
    return platform::ToUtf8(n.substr(0, n.find(u'\0')));
}

std::string ConverterAccess::shownName() const {
    return model_ ? platform::ToUtf8(ShownName((*state_).*model_->customName, model_->name)) : std::string();
}

std::string ConverterAccess::firmwareText() const {
    switch (current_ ? current_->model : 0) {
    case kModelKV4470: return FirmwareText(state_->kv4470Status.firmwareHi, state_->kv4470Status.firmwareLo);
    case kModelKV6581: return FirmwareText(state_->kv6581Status.firmwareHi, state_->kv6581Status.firmwareLo);
    case kModelKV6580: return FirmwareText(state_->kv6580Status.firmwareHi, state_->kv6580Status.firmwareLo);
    default: return {};
    }
}

std::vector<ReadOut> ConverterAccess::readOuts() const {
    std::vector<ReadOut> out;
    switch (current_ ? current_->model : 0) {
    case kModelKV4470: {
        const KV4470Status& s = state_->kv4470Status;
        out = {{"firmware", "Firmware Version", firmwareText()},
               {"input", "SDI Input Status", KV4470InputFormatText(s.inputFormat)},
               {"output", "HDMI Output Status", KV4470OutputFormatText(s)},
               {"av-output", "AV Output Status", KV4470AvOutputText(s.avOutputType)},
               {"de-embedding", "Audio De-Embedding Status", KV4470DeEmbedText(s.deEmbedSource)},
               {"embedding", "HDMI Audio Embedding Status", KV4470EmbedText(s.embedSource)},
               {"colour-space", "HDMI Color Space", KV4470ColorSpaceText(s.colorSpace)}};
        break;
    }
    case kModelKV6581: {
        const KV6581Status& s = state_->kv6581Status;
        out = {{"firmware", "Firmware Version", firmwareText()},
               {"input", "Input Source Format", KV6581InputFormatText(s.sdiOutputSource, s.inputFormat)},
               {"output", "Output Source Format", KV6581OutputFormatText(s.firmwareLo, s.outputFormat)},
               {"sdi-output-source", "SDI Output Source from", KV6581SdiOutputSourceText(s.sdiOutputSource)},
               {"sdi-audio-source", "SDI Audio Source from",
                KV6581SdiAudioSourceText(s.sdiOutputSource, s.sdiAudioSource)}};
        break;
    }
    case kModelKV6580: {
        const KV6580Status& s = state_->kv6580Status;
        out = {{"firmware", "Firmware Version", firmwareText()},
               {"input", "Input Status", KV6580InputStatusText(s.inputStatus)}};
        break;
    }
    default: break;
    }
    return out;
}

std::optional<bool> ConverterAccess::reportsPcControl() const {
    if (current_ && current_->model == kModelKV6580) return state_->kv6580Status.dipState != 1;
    return std::nullopt;
}

bool ConverterAccess::sendSetting(const SettingKey& key, int row) {
    uint8_t* r = record();
    if (!r) return false;
    const auto entries = key.entries(r);
    if (!entries.empty() && (row < 0 || static_cast<size_t>(row) >= entries.size())) return false;
    // The byte sent is taken from the record as it stood (the output format code reads the
    // firmware); the store comes first unless the device's reply fills the record.
    if (!SendsRow(key, row)) {  // as the page does: kept in the record, nothing sent
        if (key.order != SettingOrder::SendOnly) r[key.field] = static_cast<uint8_t>(row);
        return true;
    }
    const uint8_t code = SentByte(key, r, row);
    if (key.order != SettingOrder::SendOnly) r[key.field] = static_cast<uint8_t>(row);
    const uint32_t before = state_->repliesDecoded;
    SendSetting(*state_, *model_, key.command, code);
    return answered(before);
}

bool ConverterAccess::hasApplyAll() const { return model_ && model_->applyAllBytes; }

bool ConverterAccess::applyAll() {
    if (!hasApplyAll()) return false;
    const uint32_t before = state_->repliesDecoded;
    ApplyAll(*state_, *model_);
    return answered(before);
}

bool ConverterAccess::sendName(const std::u16string& newName) {
    if (!model_) return false;
    (*state_).*model_->customName = newName;
    const uint32_t before = state_->repliesDecoded;
    SendModelName(*state_, *model_);
    return answered(before);
}

std::string ConverterAccess::StagedName(const std::u16string& name) { return platform::ToUtf8(::StagedName(name)); }

bool ConverterAccess::hasSettingsFile() const { return model_ && !model_->settingRows.empty(); }

FileResult ConverterAccess::saveSettingsFile(const std::filesystem::path& file) {
    const auto rows = model_ ? model_->settingRows : std::span<const SettingRow>{};
    if (rows.empty()) return {false, "this model has no settings file"};
    const platform::ProfileWriteResult result = SaveSettings(file, rows, record());
    return {result.ok, result.error};
}

FileResult ConverterAccess::loadSettingsFile(const std::filesystem::path& file) {
    const auto rows = model_ ? model_->settingRows : std::span<const SettingRow>{};
    if (rows.empty()) return {false, "this model has no settings file"};
    const SettingsLoad load = LoadSettings(file, rows, record());
    return {load.loaded, load.reason};
}

std::optional<ConverterAccess::FileModels> ConverterAccess::SettingsFileModels(const std::filesystem::path& file,
                                                                             std::string& reason) {
    const platform::ProfileLoad load = platform::LoadProfile(file);
    if (!load.usable()) {
        reason = load.reason;
        return std::nullopt;
    }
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

bool ConverterAccess::saveToCustom(int slot) {
    if (!model_ || model_->saveToCustom == 0) return false;
    const uint32_t before = state_->repliesDecoded;
    SaveToCustom(*state_, *model_, static_cast<uint8_t>(slot));
    return answered(before);
}

bool ConverterAccess::loadDefaults(std::vector<uint8_t>* defaults) {
    if (!model_ || !model_->loadDefaults) return false;
    model_->loadDefaults(*state_);
    if (defaults) defaults->assign(record(), record() + recordSize());
    return applyAll();
}

PcControlResult ConverterAccess::checkPcControl() {
    if (!model_) return PcControlResult::NotChecked;
    // The KV6580 reports its DIP switches in its record instead of taking part in the name check.
    if (reportsPcControl())
        return refresh() && !*reportsPcControl() ? PcControlResult::Ignored : PcControlResult::Accepted;
    switch (ProbePcControl(*state_, *model_)) {
    case PcControl::Accepted: return PcControlResult::Accepted;
    case PcControl::Ignored: return PcControlResult::Ignored;
    case PcControl::NotChecked: break;
    }
    return PcControlResult::NotChecked;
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
    if (c == 0xFFFD || (c != u'?' && platform::ToAnsiCodePage(std::u16string(1, c)) == "?")) {
        why = "the name holds a character outside Windows-1252";
        return true;
    }
    return false;
}

std::u16string ConverterAccess::NameFromUtf8(const std::string& text) { return platform::FromUtf8(text); }

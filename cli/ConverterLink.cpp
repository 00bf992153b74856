/*
 * Carries out the transactions of one opened converter, whose record, name and device handle live
 * together in a ConverterState. The model descriptor supplies the functions and command bytes, and
 * a null function, a zero command or an empty table there means the model lacks that feature. Most
 * methods read or change the shared state, so their order matters: a read-out shows what the last
 * refresh or send left, and a loaded settings file reaches the device through a later applyAll().
 */
#include "cli/ConverterLink.h"

#include "converters/common/ConverterState.h"
#include "converters/common/ModelTransactions.h"
#include "converters/common/NameRules.h"
#include "converters/common/PcControlCheck.h"
#include "converters/common/SettingsFile.h"
#include "converters/models/ModelTable.h"
#include "platform/CodePage.h"

std::unique_ptr<ConverterLink> ConverterLink::Open(platform::HidBackend& backend, const ConverterInfo& info,
                                                   OpenFailure& failure) {
    // Reset first so that a failure left by an earlier call cannot be mistaken for this one's.
    failure = OpenFailure{};
    const ConverterModel* model = FindModel(info.model);
    if (!model) return nullptr;
    // The link is built before the device is opened because the handle is stored in the link's own
    // state. If opening fails, the unique_ptr discards both.
    std::unique_ptr<ConverterLink> link(new ConverterLink(info, *model));
    if (!OpenDeviceAt(backend, info.path, link->state_->device, failure)) return nullptr;
    return link;
}

ConverterLink::ConverterLink(const ConverterInfo& info, const ConverterModel& model)
    : info_(info), model_(model), state_(std::make_unique<ConverterState>()) {
    ConverterState& s = *state_;
    s.model = &model;
    s.path = info.path;
    s.port = info.port;
    s.device.vid = kConverterVendorId;
    s.device.pid = kConverterProductId;
    s.device.versionNum = info.model;
}

// Defined here, where ConverterState is a complete type, as the unique_ptr needs that to delete
// it.
ConverterLink::~ConverterLink() = default;

// Success means the exchange was answered with the model's readAll. The sending methods below use
// the same test.
bool ConverterLink::refresh() { return RefreshModel(*state_, model_).answeredWith(model_.readAll); }

// Points into the state, so a change through it is a change to the link's record, and it is valid
// no longer than the link.
uint8_t* ConverterLink::record() { return model_.record(*state_).data(); }

size_t ConverterLink::recordSize() { return model_.record(*state_).size(); }

std::string ConverterLink::name() {
    const std::u16string& n = model_.customName(*state_);
    // The name ends at its first NUL. Without one, find() gives npos and substr() takes the whole
    // text.
    return platform::ToUtf8(n.substr(0, n.find(u'\0')));
}

std::string ConverterLink::shownName() { return platform::ToUtf8(ShownName(model_.customName(*state_), model_.name)); }

std::string ConverterLink::firmwareText() { return model_.firmwareText ? model_.firmwareText(*state_) : std::string(); }

std::optional<InputReading> ConverterLink::input() {
    if (!model_.input) return std::nullopt;
    return model_.input(model_.record(*state_));
}

std::vector<ReadOut> ConverterLink::readOuts() {
    return model_.readOuts ? model_.readOuts(*state_) : std::vector<ReadOut>{};
}

std::optional<bool> ConverterLink::reportsPcControl() {
    // An empty result says the model cannot tell, which callers must keep apart from false.
    if (!model_.dipAtPcControl) return std::nullopt;
    return model_.dipAtPcControl(*state_);
}

bool ConverterLink::sendSetting(const SettingKey& key, int row) {
    uint8_t* r = record();
    const auto entries = key.entries(r);
    // A row outside the key's entries is refused before anything is stored or sent: with 3
    // entries, rows 0 to 2 pass. A key without entries has no list to check against, so its row is
    // taken as a plain value.
    if (!entries.empty() && (row < 0 || static_cast<size_t>(row) >= entries.size())) return false;
    // The byte sent is taken from the record as it stood (the output format code reads the
    // firmware); the store comes first unless the device's reply fills the record.
    if (!SendsRow(key, row)) {  // as the page does: kept in the record, nothing sent
        if (key.order != SettingOrder::SendOnly) r[key.field] = static_cast<uint8_t>(row);
        return true;
    }
    const uint8_t code = SentByte(key, r, row);
    if (key.order != SettingOrder::SendOnly) r[key.field] = static_cast<uint8_t>(row);
    // The store above is not undone when this fails, so the record may then differ from the device
    // until a refresh succeeds.
    return SendSetting(*state_, model_, key.command, code).answeredWith(model_.readAll);
}

bool ConverterLink::hasApplyAll() const { return model_.applyAllBytes != nullptr; }

bool ConverterLink::applyAll() {
    return hasApplyAll() && ApplyAll(*state_, model_).answeredWith(model_.readAll);
}

bool ConverterLink::sendName(const std::u16string& newName) {
    // SendModelName is handed the state and not the text, so the name has to be stored there
    // first.
    model_.customName(*state_) = newName;
    return SendModelName(*state_, model_).answeredWith(model_.readAll);
}

bool ConverterLink::hasSettingsFile() const { return !model_.settingRows.empty(); }

FileResult ConverterLink::saveSettingsFile(const std::filesystem::path& file) {
    if (!hasSettingsFile()) return {false, "this model has no settings file"};
    const platform::ProfileWriteResult result = SaveSettings(file, model_.settingRows, record());
    return {result.ok, result.error};
}

FileResult ConverterLink::loadSettingsFile(const std::filesystem::path& file) {
    if (!hasSettingsFile()) return {false, "this model has no settings file"};
    // Fills the record alone and sends nothing.
    const SettingsLoad load = LoadSettings(file, model_.settingRows, record());
    return {load.loaded, load.reason};
}

bool ConverterLink::saveToCustom(int slot) {
    // A command byte of 0 marks a model without custom slots, and the && then keeps anything from
    // being sent.
    return model_.saveToCustom != 0 &&
           SaveToCustom(*state_, model_, static_cast<uint8_t>(slot)).answeredWith(model_.readAll);
}

bool ConverterLink::loadDefaults(std::vector<uint8_t>* defaults) {
    if (!model_.loadDefaults) return false;
    model_.loadDefaults(*state_);
    // Copied before applyAll(), which works on the same state, so the caller gets the defaults as
    // they were set and not what the exchange leaves behind.
    if (defaults) defaults->assign(record(), record() + recordSize());
    return applyAll();
}

PcControlResult ConverterLink::checkPcControl() {
    // A model that reports its DIP switches in its record is read instead of taking part in
    // the name check.
    if (model_.dipAtPcControl)
        return refresh() && !model_.dipAtPcControl(*state_) ? PcControlResult::Ignored : PcControlResult::Accepted;
    switch (ProbePcControl(*state_, model_)) {
    case PcControl::Accepted: return PcControlResult::Accepted;
    case PcControl::Ignored: return PcControlResult::Ignored;
    case PcControl::NotChecked: break;
    }
    return PcControlResult::NotChecked;
}

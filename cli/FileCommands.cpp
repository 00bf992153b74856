// save, load and check: the panels' settings files.

#include "cli/Commands.h"
#include "cli/Readback.h"

#include <algorithm>

namespace {

// The keys of the settings file, with their rows in `record`.
std::vector<ExpectedSetting> FileSettings(uint16_t model, const uint8_t* record) {
    std::vector<ExpectedSetting> settings;
    for (const SettingKey& key : SettingKeys(model))
        if (ConverterAccess::KeyInSettingsFile(model, key)) settings.push_back({&key, ShownRow(key, record)});
    return settings;
}

bool Holds(const std::vector<uint16_t>& models, uint16_t model) {
    return std::find(models.begin(), models.end(), model) != models.end();
}

std::string ModelList(const std::vector<uint16_t>& models, const char* joint) {
    std::string text;
    for (size_t i = 0; i < models.size(); ++i)
        text += (i == 0 ? "" : i + 1 == models.size() ? joint : ", ") + ConverterAccess::ModelNameOf(models[i]);
    return text;
}

// Which converters a settings file is for. Each converter takes the file by its own model's
// keys, as the panel's Load Settings does: a file is wrong for a converter only when it holds
// none of them. --all needs the file, or --model, to say which model is meant. nullopt with the
// error reported (nothing is sent then).
struct FileTarget {
    ConverterAccess::FileModels models;
    std::optional<uint16_t> model;  // --model, or the one model the file names with --all
};

std::optional<FileTarget> ReadFileTarget(Session& session, const std::string& file) {
    FileTarget target;
    const std::string& modelName = session.options().model;
    if (!modelName.empty()) {
        target.model = ConverterAccess::ModelByName(modelName);
        if (!target.model) {
            session.fail(ExitStatus::Usage, "no model is called '" + modelName + "' (KV4470, KV6581)");
            return std::nullopt;
        }
    }
    std::string reason;
    const auto models = ConverterAccess::SettingsFileModels(file, reason);
    if (!models) {
        session.fail(ExitStatus::FileError, file + " is not a settings file of a converter: " + reason);
        return std::nullopt;
    }
    target.models = *models;
    if (target.models.takers.empty()) {
        session.fail(ExitStatus::FileError,
                     file + " is not a settings file of a converter: it holds none of the keys of a settings file");
        return std::nullopt;
    }
    if (target.model && !Holds(target.models.takers, *target.model)) {
        session.fail(ExitStatus::FileError, file + " holds none of the keys of a " + modelName + " settings file");
        return std::nullopt;
    }
    if (session.options().all && !target.model) {
        if (target.models.named.size() != 1) {
            const std::vector<uint16_t>& models = target.models.takers;
            const std::string what = target.models.named.empty()
                                         ? " holds only keys that the settings files of the " +
                                               ModelList(models, " and ") + " share"
                                         : " holds the settings of the " + ModelList(models, " and ");
            session.fail(ExitStatus::Usage, file + what + "; with --all, say which model's converters are meant: " +
                                                "--model " + ModelList(models, " or --model "));
            return std::nullopt;
        }
        target.model = target.models.named.front();
    }
    return target;
}

// Load and check look at a converter only when the file is for its model.
Session::ConverterCheck ForFile(Session& session, const std::string& file, const FileTarget& target,
                                const char* more) {
    return [&session, &file, &target, more](const ConverterInfo& c, nlohmann::json& entry) {
        entry["file"] = file;
        std::string error;
        if (target.model && c.model != *target.model)
            error = "the file is taken as " + ConverterAccess::ModelNameOf(*target.model) + " settings (--model), not " +
                    c.modelName + " settings";
        else if (!Holds(target.models.takers, c.model))
            error = "the file holds none of the keys of a " + c.modelName + " settings file";
        if (error.empty()) return true;
        session.finish(entry, ExitStatus::FileError, error + more);
        return false;
    };
}

}  // namespace

void RunSave(Session& session) {
    const std::string& file = session.options().words.front();
    ConverterAccess& access = session.access();
    session.forEachConverter(true, [](uint16_t) { return true; }, [&](const ConverterInfo& c, nlohmann::json& entry) {
        if (!access.hasSettingsFile()) {
            session.finish(entry, ExitStatus::Usage, "the " + c.modelName + " has no settings file");
            return;
        }
        const FileResult saved = access.saveSettingsFile(file);
        entry["file"] = file;
        if (!saved.ok) {
            session.finish(entry, ExitStatus::FileError, "cannot save " + file + ": " + saved.reason);
            return;
        }
        session.print(Session::Describe(c) + ": settings saved in " + file);
        session.finish(entry, ExitStatus::Done);
    });
}

void RunLoad(Session& session) {
    const std::string& file = session.options().words.front();
    const auto target = ReadFileTarget(session, file);
    if (!target) return;
    ConverterAccess& access = session.access();
    const auto load = [&](const ConverterInfo& c, nlohmann::json& entry) {
        const FileResult loaded = access.loadSettingsFile(file);
        if (!loaded.ok) {
            session.finish(entry, ExitStatus::FileError, "cannot load " + file + ": " + loaded.reason);
            return;
        }
        const std::vector<ExpectedSetting> expected = FileSettings(c.model, access.record());
        access.applyAll();
        std::string error;
        const ExitStatus status = ReadBack(session, expected, entry, error);
        if (status == ExitStatus::Done) session.print(Session::Describe(c) + ": settings loaded from " + file);
        session.finish(entry, status, error);
    };
    const auto fits = [&](uint16_t m) { return !target->model || m == *target->model; };
    session.forEachConverter(false, fits, load, ForFile(session, file, *target, "; nothing was sent"));
}

void RunCheck(Session& session) {
    const std::string& file = session.options().words.front();
    const auto target = ReadFileTarget(session, file);
    if (!target) return;
    ConverterAccess& access = session.access();
    const auto compare = [&](const ConverterInfo& c, nlohmann::json& entry) {
        const std::vector<uint8_t> device(access.record(), access.record() + access.recordSize());
        const FileResult loaded = access.loadSettingsFile(file);
        if (!loaded.ok) {
            session.finish(entry, ExitStatus::FileError, "cannot read " + file + ": " + loaded.reason);
            return;
        }
        nlohmann::json differs = nlohmann::json::array();
        for (const ExpectedSetting& wanted : FileSettings(c.model, access.record())) {
            const int actual = ShownRow(*wanted.key, device.data());
            if (actual == wanted.row) continue;
            const auto text = [&](const uint8_t* record, int row) {
                return TrimTrailingBlanks(ValueText(*wanted.key, record, row).value_or("row " + std::to_string(row)));
            };
            const std::string deviceText = text(device.data(), actual);
            const std::string fileText = text(access.record(), wanted.row);
            differs.push_back({{"key", wanted.key->key},
                               {"device", {{"row", actual}, {"text", deviceText}}},
                               {"file", {{"row", wanted.row}, {"text", fileText}}}});
            session.print(Session::Describe(c) + ": " + wanted.key->key + " is " + deviceText + ", the file has " +
                          fileText);
        }
        entry["differs"] = differs;
        if (differs.empty()) session.print(Session::Describe(c) + ": matches " + file);
        session.finish(entry, differs.empty() ? ExitStatus::Done : ExitStatus::Differs);
    };
    const auto fits = [&](uint16_t m) { return !target->model || m == *target->model; };
    session.forEachConverter(false, fits, compare, ForFile(session, file, *target, ""));
}

// save, load and check: the panels' settings files.

#include "cli/Commands.h"
#include "cli/Readback.h"

namespace {

// The model of the settings file, or nullopt with the error reported (nothing is sent then).
std::optional<uint16_t> FileModel(Session& session, const std::string& file) {
    std::string reason;
    const auto model = ConverterAccess::SettingsFileModel(file, reason);
    if (!model) session.fail(ExitStatus::FileError, file + " is not a settings file of a converter: " + reason);
    return model;
}

// The keys of the settings file, with their rows in `record`.
std::vector<ExpectedSetting> FileSettings(uint16_t model, const uint8_t* record) {
    // The entries keep pointers to the keys, so the table behind SettingKeys has to outlive the
    // returned vector. The rows are plain numbers and stay as they are when the record changes
    // later.
    std::vector<ExpectedSetting> settings;
    for (const SettingKey& key : SettingKeys(model))
        if (ConverterAccess::KeyInSettingsFile(model, key)) settings.push_back({&key, ShownRow(key, record)});
    return settings;
}

std::string WrongModel(const ConverterInfo& c, uint16_t fileModel) {
    return "the file holds " + ConverterAccess::ModelNameOf(fileModel) + " settings, not " + c.modelName + " settings";
}

// Load and check look at a converter only when it is of the file's model.
Session::ConverterCheck OfFileModel(Session& session, const std::string& file, uint16_t model, const char* more) {
    // `session` and `file` are captured by reference and must outlive the returned check. On a
    // mismatch the check finishes the entry itself, so the caller has nothing more to report for
    // that converter.
    return [&session, &file, model, more](const ConverterInfo& c, nlohmann::json& entry) {
        entry["file"] = file;
        if (c.model == model) return true;
        session.finish(entry, ExitStatus::FileError, WrongModel(c, model) + more);
        return false;
    };
}

}  // namespace

void RunSave(Session& session) {
    // front() needs at least one word, so the command line must have supplied the file name before
    // this runs.
    const std::string& file = session.options().words.front();
    ConverterAccess& access = session.access();
    // Every model passes the filter here; one without a settings file is turned down inside with a
    // usage error that names the model.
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
    // The file's model is settled before any converter is visited, so an unusable file ends the
    // command with nothing sent.
    const auto model = FileModel(session, file);
    if (!model) return;
    ConverterAccess& access = session.access();
    const auto load = [&](const ConverterInfo& c, nlohmann::json& entry) {
        const FileResult loaded = access.loadSettingsFile(file);
        if (!loaded.ok) {
            session.finish(entry, ExitStatus::FileError, "cannot load " + file + ": " + loaded.reason);
            return;
        }
        // The expected rows are taken while the record holds the file's values. Taken after
        // applyAll or ReadBack, they would depend on what those calls leave in the record, and the
        // comparison could prove nothing.
        const std::vector<ExpectedSetting> expected = FileSettings(c.model, access.record());
        access.applyAll();
        std::string error;
        const ExitStatus status = ReadBack(session, expected, entry, error);
        // The success line is printed only when the readback is Done; otherwise `error`, filled by
        // ReadBack, goes into the entry with the status.
        if (status == ExitStatus::Done) session.print(Session::Describe(c) + ": settings loaded from " + file);
        session.finish(entry, status, error);
    };
    session.forEachConverter(false, [&](uint16_t m) { return m == *model; }, load,
                             OfFileModel(session, file, *model, "; nothing was sent"));
}

void RunCheck(Session& session) {
    const std::string& file = session.options().words.front();
    const auto model = FileModel(session, file);
    if (!model) return;
    ConverterAccess& access = session.access();
    const auto compare = [&](const ConverterInfo& c, nlohmann::json& entry) {
        // Loading the file replaces the contents of the record, so the converter's bytes are
        // copied first. Without the copy the file would be compared with itself and always match.
        const std::vector<uint8_t> device(access.record(), access.record() + access.recordSize());
        const FileResult loaded = access.loadSettingsFile(file);
        if (!loaded.ok) {
            session.finish(entry, ExitStatus::FileError, "cannot read " + file + ": " + loaded.reason);
            return;
        }
        nlohmann::json differs = nlohmann::json::array();
        for (const ExpectedSetting& wanted : FileSettings(c.model, access.record())) {
            const int actual = ShownRow(*wanted.key, device.data());
            // Rows are compared, not raw bytes. Row 2 on both sides is skipped; row 2 on the
            // converter against row 5 in the file adds one element to `differs`.
            if (actual == wanted.row) continue;
            // Each side's text is read from its own record. A row 7 for which ValueText has no
            // text is shown as "row 7", so a difference is never reported blank.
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
        // One differing key is enough for Differs (1); an empty list gives Done (0).
        session.finish(entry, differs.empty() ? ExitStatus::Done : ExitStatus::Differs);
    };
    // The mismatch message gets no addition here, because check calls no applyAll and so has no
    // sending to rule out.
    session.forEachConverter(false, [&](uint16_t m) { return m == *model; }, compare,
                             OfFileModel(session, file, *model, ""));
}

// save, load and check: the panels' settings files.

#include "cli/Commands.h"
#include "cli/FilePattern.h"
#include "cli/Readback.h"
#include "cli/SettingsDrift.h"

#include <algorithm>

namespace {

// The keys of the settings file, with their rows in `record`.
std::vector<ExpectedSetting> FileSettings(uint16_t model, const uint8_t* record) {
    // The rows are read at the time of the call, so the result describes whatever the record holds
    // at that moment; RunLoad calls this right after the file was loaded into it.
    std::vector<ExpectedSetting> settings;
    for (const SettingKey& key : SettingKeys(model))
        if (ConverterAccess::KeyInSettingsFile(model, key)) settings.push_back({&key, ShownRow(key, record)});
    return settings;
}

// Asked about `takers` for a model chosen by --model and again for each converter's own model.
bool Holds(const std::vector<uint16_t>& models, uint16_t model) {
    return std::find(models.begin(), models.end(), model) != models.end();
}

// The joint stands before the last name only: with " and ", three models read "A, B and C" and two
// read "A and B". A single model gets no joint, because the test for the first item comes first.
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
    // `takers` decides which converters may use the file; `named` is looked at only when --all has
    // to settle on one model.
    ConverterAccess::FileModels models;
    std::optional<uint16_t> model;  // --model, or the one model the file names with --all
};

// The checks run from the option to the file and then to both together. An unknown --model name is
// a Usage error before the file is opened; an unreadable file, one without takers, or one lacking
// the chosen model's keys is a FileError. Each failure is reported here, so a caller simply
// returns on nullopt.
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
        // Exactly one named model settles the question. With none, the file fits several models
        // equally; with more, it holds settings of several. Either way the user must choose, and
        // the message offers the takers, for example "--model KV4470 or --model KV6581".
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
Session::ConverterCheck ForFile(const std::string& file, const FileTarget& target, const char* more) {
    // The returned check holds references to `file` and `target`, so both must live until the last
    // converter has been checked. RunLoad and RunCheck keep them for the whole call of
    // forEachConverter.
    return [&file, &target, more](ConverterRun& run, nlohmann::json& entry) {
        const ConverterInfo& c = run.info();
        entry["file"] = file;
        std::string error;
        if (target.model && c.model != *target.model)
            error = "the file is taken as " + ConverterAccess::ModelNameOf(*target.model) + " settings (--model), not " +
                    c.modelName + " settings";
        else if (!Holds(target.models.takers, c.model))
            error = "the file holds none of the keys of a " + c.modelName + " settings file";
        if (error.empty()) return true;
        // The check ends the run itself before it returns false, so the converter's error and
        // entry are already recorded when the load or compare step is skipped.
        run.finish(entry, ExitStatus::FileError, error + more);
        return false;
    };
}

}  // namespace

// Saving takes three passes: every chosen converter is read and given a file name, the names are
// compared with each other, and then the files are written one after another. The runs stay open
// between the passes because the last one still needs their links.
void RunSave(Session& session) {
    const std::string& pattern = session.options().words.front();
    if (!session.scan()) return;
    const auto chosen = session.targets(false, [](uint16_t) { return true; });
    if (!chosen) return;
    // Every converter is read first: the file names may hold their names, and two converters
    // that would write the same file are an error before any file is written.
    struct Saving {
        nlohmann::json entry;
        std::string file;  // empty: the converter's part is finished
    };
    // One slot for each chosen converter exists before the runs start. A run writes only the slot
    // at its own index, so converters worked on at once never resize the vector or touch each
    // other's slots.
    std::vector<Saving> saving(chosen->size());
    ConverterAccess& access = session.access();
    Session::Runs runs = session.runEach(*chosen, [&](ConverterRun& run) {
        const ConverterInfo& c = run.info();
        nlohmann::json entry = Session::Entry(c);
        if (Session::openAndRead(access, run, entry) != ExitStatus::Done) return;
        if (!run.link().hasSettingsFile()) {
            run.finish(entry, ExitStatus::Usage, "the " + c.modelName + " has no settings file");
            return;
        }
        std::string error;
        const auto file = FileForConverter(pattern, {c.number, c.modelName, run.link().shownName(), c.port}, error);
        if (!file) {
            run.finish(entry, ExitStatus::Usage, error);
            return;
        }
        entry["file"] = *file;
        // Filling the slot comes last: a non-empty file means that the run got through every check
        // and still has to be finished by the loop below.
        saving[run.index()] = {std::move(entry), *file};
    });
    // Slots of runs that already ended have an empty file, which SameFiles leaves out, so a
    // converter that failed cannot cause a clash.
    const auto clashes = SameFiles(saving.size(), [&](size_t i) { return saving[i].file; });
    for (auto& run : runs) {
        Saving& s = saving[run->index()];
        if (s.file.empty()) continue;
        // One clash stops every save. If converters 1 and 2 would both write out.ini and converter
        // 3 would write c.ini, 1 and 2 each name the other, and 3 reports that nothing was saved
        // because of them.
        if (!clashes.empty()) {
            const auto clash = clashes.find(run->index());
            run->finish(std::move(s.entry), ExitStatus::Usage,
                        clash != clashes.end()
                            ? "converter " + std::to_string((*chosen)[clash->second]->number) + " would write " +
                                  s.file + " too; nothing was saved (the file name may hold {number}, {name}, "
                                  "{model} and {port})"
                            : "nothing was saved: other converters would write one file");
            continue;
        }
        const FileResult saved = run->link().saveSettingsFile(s.file);
        if (!saved.ok) {
            // A failed write ends this converter's part alone: files written before it stay, and
            // the loop goes on to the next converter.
            run->finish(std::move(s.entry), ExitStatus::FileError, "cannot save " + s.file + ": " + saved.reason);
            continue;
        }
        run->print(Session::Describe(run->info()) + ": settings saved in " + s.file);
        run->finish(std::move(s.entry), ExitStatus::Done);
    }
    session.emit(runs);
}

void RunLoad(Session& session) {
    const std::string& file = session.options().words.front();
    const auto target = ReadFileTarget(session, file);
    if (!target) return;
    const auto load = [&](ConverterRun& run, nlohmann::json& entry) {
        const ConverterInfo& c = run.info();
        ConverterLink& link = run.link();
        const FileResult loaded = link.loadSettingsFile(file);
        if (!loaded.ok) {
            run.finish(entry, ExitStatus::FileError, "cannot load " + file + ": " + loaded.reason);
            return;
        }
        // The expected rows are collected before anything is sent, while the record still holds
        // what came from the file.
        const std::vector<ExpectedSetting> expected = FileSettings(c.model, link.record());
        link.applyAll();
        std::string error;
        // The read-back decides the status, not applyAll's return value: the load counts as Done
        // when ReadBack says so for the expected rows.
        const ExitStatus status = ReadBack(run, expected, entry, error);
        if (status == ExitStatus::Done) run.print(Session::Describe(c) + ": settings loaded from " + file);
        run.finish(entry, status, error);
    };
    // Without a settled model every converter fits here, and ForFile then turns away those whose
    // keys the file does not hold.
    const auto fits = [&](uint16_t m) { return !target->model || m == *target->model; };
    session.forEachConverter(false, fits, load, ForFile(file, *target, "; nothing was sent"));
}

void RunCheck(Session& session) {
    const std::string& file = session.options().words.front();
    const auto target = ReadFileTarget(session, file);
    if (!target) return;
    const auto compare = [&](ConverterRun& run, nlohmann::json& entry) {
        const ConverterInfo& c = run.info();
        const SettingsDrift drift = CompareWithFile(run.link(), file);
        if (!drift.read.ok) {
            run.finish(entry, ExitStatus::FileError, "cannot read " + file + ": " + drift.read.reason);
            return;
        }
        nlohmann::json differs = nlohmann::json::array();
        for (const SettingDifference& d : drift.differences) {
            // Each difference is reported twice, as a JSON object with row and text for both sides
            // and as a plain line.
            differs.push_back({{"key", d.key->key},
                               {"device", {{"row", d.deviceRow}, {"text", d.deviceText}}},
                               {"file", {{"row", d.fileRow}, {"text", d.fileText}}}});
            run.print(Session::Describe(c) + ": " + d.key->key + " is " + d.deviceText + ", the file has " + d.fileText);
        }
        entry["differs"] = differs;
        if (differs.empty()) run.print(Session::Describe(c) + ": matches " + file);
        // A difference is a finding and not an error, so Differs is passed without a text and
        // nothing goes to standard error. Its value is low: when one converter differs (1) and
        // another cannot read the file (7), the command's worst status is 7.
        run.finish(entry, differs.empty() ? ExitStatus::Done : ExitStatus::Differs);
    };
    const auto fits = [&](uint16_t m) { return !target->model || m == *target->model; };
    session.forEachConverter(false, fits, compare, ForFile(file, *target, ""));
}

/*
 * Sorts the given settings files by model, then takes one reading of a converter and holds it
 * against the file of its model. ReadSettingsFiles builds the map that ReadConverter looks up by
 * model number. Failures to open or to answer end up in the reading's outcome and error, and a
 * settings file that cannot be read leaves the outcome at Read and fills only fileError.
 */
#include "cli/RackReading.h"

#include <chrono>
#include <cstring>

std::optional<SettingsFiles> ReadSettingsFiles(const std::vector<std::string>& files, std::string& error) {
    SettingsFiles byModel;
    for (const std::string& file : files) {
        std::string reason;
        const auto models = ConverterAccess::SettingsFileModels(file, reason);
        if (!models) {
            error = "cannot read " + file + " as a settings file: " + reason;
            return std::nullopt;
        }
        // The file's model is the one whose own keys it holds: keys the models share say nothing.
        if (models->named.size() != 1) {
            // The order of the tests matters: with no takers there is no known key at all, with
            // takers but no named model only shared keys, and what is left is two or more named
            // models.
            error = file + (models->takers.empty()   ? " holds none of the keys of a settings file"
                            : models->named.empty() ? " holds only keys that the models' settings files share"
                                                    : " holds the settings of more than one model");
            return std::nullopt;
        }
        const auto model = std::optional<uint16_t>(models->named.front());
        // emplace keeps the entry already there, so on a second file of one model `at` still holds
        // the first file and the error can name both.
        const auto [at, added] = byModel.emplace(*model, file);
        if (!added) {
            error = at->second + " and " + file + " both hold " + ConverterAccess::ModelNameOf(*model) +
                    " settings: give one file per model";
            return std::nullopt;
        }
    }
    return byModel;
}

ConverterReading ReadConverter(ConverterAccess& access, const ConverterInfo& converter, const SettingsFiles& files) {
    ConverterReading reading;
    reading.converter = converter;
    const auto start = std::chrono::steady_clock::now();
    OpenFailure failure;
    const std::unique_ptr<ConverterLink> link = access.open(converter, failure);
    const bool opened = link != nullptr;
    const bool answered = opened && link->refresh();
    // Taken before the outcome is sorted out, so failed reads carry their duration too; the
    // comparison with the file is not counted.
    reading.exchangeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!answered) {
        if (opened) {
            reading.outcome = ReadingOutcome::Silent;
            reading.error = "the converter does not answer";
        } else {
            // InUse is tested before `found`, so a converter in use is Locked whatever `found`
            // says.
            reading.outcome = failure.error == platform::OpenError::InUse ? ReadingOutcome::Locked
                              : failure.found                                 ? ReadingOutcome::CannotOpen
                                                                              : ReadingOutcome::Gone;
            reading.error = "the converter " + Session::OpenFailureText(failure);
        }
        return reading;
    }
    reading.outcome = ReadingOutcome::Read;
    ConverterLink& l = *link;
    reading.name = l.name();
    reading.firmware = l.firmwareText();
    reading.input = l.input().value_or(InputReading{});
    // Copied out because the link closes when this function returns, while the caller keeps the
    // reading.
    reading.record.assign(l.record(), l.record() + l.recordSize());
    for (const ReadOut& r : l.readOuts()) {
        if (std::strcmp(r.key, "input") != 0) continue;
        reading.inputLabel = r.label;
        reading.inputText = TrimTrailingBlanks(r.text);
    }
    const auto file = files.find(converter.model);
    // Without a file for this model, `file`, `drift` and `fileError` stay empty, which differs
    // from a file that matches: there `file` is set and `drift` is empty.
    if (file != files.end()) {
        reading.file = file->second;
        SettingsDrift drift = CompareWithFile(l, file->second);
        if (drift.read.ok)
            reading.drift = std::move(drift.differences);
        else
            reading.fileError = drift.read.reason;
    }
    return reading;
}

#pragma once
// One look at each converter of a rack, as the monitoring commands take it: whether it is
// there and answers, what its status page would show at the input, its firmware and name, how
// its settings differ from the settings file of its model, and how long the read took.

#include "cli/Session.h"
#include "cli/SettingsDrift.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

enum class ReadingOutcome {
    Read,        // it answered with its model's reply
    Gone,        // it left between the scan and the read
    CannotOpen,  // it is there but may not be opened (access rights)
    Locked,      // another program is talking to it (its conversation lock is taken)
    Silent,      // it was opened but did not answer
};

struct ConverterReading {
    ConverterInfo converter;
    ReadingOutcome outcome = ReadingOutcome::Silent;
    std::string error;  // why it was not read, after "the converter "
    // Known when it answered:
    std::string name;      // as the converter holds it (UTF-8), "" for none
    std::string firmware;  // "Ver 1.2.4.4"
    InputReading input;
    std::string inputLabel;  // "SDI Input Status"
    std::string inputText;   // "No Signal", trailing blanks trimmed
    std::vector<uint8_t> record;  // the state record as read, for the settings' rows
    // Against the settings file of its model, when one was given.
    std::optional<std::string> file;
    std::vector<SettingDifference> drift;
    std::optional<std::string> fileError;  // the file could not be read this time
    double exchangeSeconds = 0;            // opening and the full-state read
};

// The settings files given on the command line, by the model whose settings they hold.
using SettingsFiles = std::map<uint16_t, std::string>;

// Reads which model each file is of. nullopt with `error` when one cannot be read, is no
// settings file, or two are of the same model.
std::optional<SettingsFiles> ReadSettingsFiles(const std::vector<std::string>& files, std::string& error);

// Opens the converter, reads its state (one exchange) and compares it with the file of its
// model. A failure is a reading too, reported by the caller in its own way: a watch says once
// that a converter went silent, not at every read.
ConverterReading ReadConverter(ConverterAccess& access, const ConverterInfo& converter, const SettingsFiles& files);

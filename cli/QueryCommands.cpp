// list, status, get and keys: commands that only read.

#include "cli/Commands.h"

#include <cstdio>

namespace {

// Text longer than the column is kept whole and pushes the rest of the line to the right, with no
// blank between them.
std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// The model filter for commands that work on every model.
bool AnyModel(uint16_t) { return true; }

// The value of a key as the page shows it, for plain output and JSON.
nlohmann::json ValueEntry(const SettingKey& key, const uint8_t* record, std::string& plain) {
    const int row = ShownRow(key, record);
    const auto text = ValueText(key, record, row);
    // The plain text loses its trailing blanks while the JSON keeps them. A row without a text
    // prints as, say, "row 7 (not in the list)" and leaves "text" null.
    plain = text ? TrimTrailingBlanks(*text) : "row " + std::to_string(row) + " (not in the list)";
    nlohmann::json value = {{"row", row}, {"text", nullptr}};
    if (text) value["text"] = *text;
    return value;
}

}  // namespace

// Goes through the converters itself instead of using forEachConverter(), so that one that cannot
// be opened or does not answer still gets its line.
void RunList(Session& session) {
    if (!session.scan()) return;
    ConverterAccess& access = session.access();
    if (access.converters().empty())
        session.print("No converter found.");
    else
        session.print(Padded("#", 3) + Padded("MODEL", 8) + Padded("FIRMWARE", 16) + Padded("OK", 4) +
                      Padded("NAME", 18) + "PATH");
    for (const ConverterInfo& c : access.converters()) {
        nlohmann::json entry = Session::Entry(c);
        // These stay null when the converter was not asked or did not answer, so the keys are
        // present in each entry. "answers" tells the two apart: null for not asked, false for no
        // answer.
        entry["firmware"] = nullptr;
        entry["name"] = nullptr;
        entry["answers"] = nullptr;
        std::string firmware = "-", name = "-", answers = "-";
        if (!session.options().noQuery) {
            OpenFailure failure;
            bool answered = false;
            if (access.open(c.number, failure) && access.refresh()) {
                answered = true;
                firmware = access.firmwareText();
                name = access.shownName();
                entry["firmware"] = firmware;
                // The JSON gets name(), while the printed column gets shownName().
                entry["name"] = access.name();
            }
            // Runs after a failed open or read too, before the next converter is opened.
            access.close();
            entry["answers"] = answered;
            answers = answered ? "yes" : "no";
        }
        session.print(Padded(std::to_string(c.number), 3) + Padded(c.modelName, 8) + Padded(firmware, 16) +
                      Padded(answers, 4) + Padded(name, 18) + c.path);
        // Added directly rather than through finish(), so a converter that does not answer leaves
        // the exit status as it was.
        session.document()["converters"].push_back(entry);
    }
}

// Each converter has been opened and read by the time the callback runs, so the accessors work on
// that reading.
void RunStatus(Session& session) {
    ConverterAccess& access = session.access();
    session.forEachConverter(true, AnyModel, [&](const ConverterInfo&, nlohmann::json& entry) {
        entry["name"] = access.name();
        session.print("Custom Name: " + access.shownName());
        nlohmann::json readOuts = nlohmann::json::array();
        for (const ReadOut& r : access.readOuts()) {
            readOuts.push_back({{"key", r.key}, {"label", r.label}, {"text", r.text}});
            session.print(std::string(r.label) + ": " + TrimTrailingBlanks(r.text));
        }
        entry["readouts"] = readOuts;
        // Holds a value only when the converter reports the switch position; otherwise the entry
        // has no "pc-control" at all, which differs from false.
        if (const auto pc = access.reportsPcControl()) {
            entry["pc-control"] = *pc;
            if (!*pc) session.print("DIP switches: not at \"Controls-PC\"");
        }
        const uint8_t* record = access.record();
        entry["record"] = std::vector<int>(record, record + access.recordSize());
        session.finish(entry, ExitStatus::Done);
    });
}

void RunGet(Session& session) {
    ConverterAccess& access = session.access();
    // The keys asked for are known to the converter's model before it is opened.
    std::vector<const SettingKey*> keys;
    // Runs for each converter before it is opened, and refills the list that show() then uses.
    // Clearing it matters with --all, where the next converter may be another model with other
    // keys. An unknown word finishes the entry as a usage error, and false makes the loop skip
    // that converter.
    const auto findKeys = [&](const ConverterInfo& c, nlohmann::json& entry) {
        keys.clear();
        for (const std::string& word : session.options().words) {
            const SettingKey* key = FindSettingKey(c.model, word);
            if (!key) {
                session.finish(entry, ExitStatus::Usage,
                               "the " + c.modelName + " has no key '" + word + "' (korventa keys " + c.modelName +
                                   " lists them)");
                return false;
            }
            keys.push_back(key);
        }
        // With no words on the command line, all the model's keys are shown. The list holds
        // pointers, so the table from SettingKeys() has to outlive the call to show().
        if (keys.empty())
            for (const SettingKey& key : SettingKeys(c.model)) keys.push_back(&key);
        return true;
    };
    const auto show = [&](const ConverterInfo&, nlohmann::json& entry) {
        nlohmann::json settings = nlohmann::json::object();
        for (const SettingKey* key : keys) {
            std::string plain;
            // ValueEntry() also fills `plain`, so the line printed next depends on this call.
            settings[key->key] = ValueEntry(*key, access.record(), plain);
            session.print(std::string(key->key) + "=" + plain);
        }
        entry["settings"] = settings;
        session.finish(entry, ExitStatus::Done);
    };
    session.forEachConverter(true, AnyModel, show, findKeys);
}

// Needs no converter: the model comes from the command line. There must be at least one word,
// since front() on an empty list is undefined.
void RunKeys(Session& session) {
    const std::string& name = session.options().words.front();
    const auto model = ConverterAccess::ModelByName(name);
    if (!model) {
        session.fail(ExitStatus::Usage, "no model is called '" + name + "' (KV4470, KV6581, KV6580)");
        return;
    }
    // The lists of values are worked out from a record, so one is supplied here in place of a
    // converter's own.
    const std::vector<uint8_t> record = NewestFirmwareRecord(*model);
    nlohmann::json& doc = session.document();
    doc["model"] = ConverterAccess::ModelNameOf(*model);
    doc["keys"] = nlohmann::json::array();
    for (const SettingKey& key : SettingKeys(*model)) {
        nlohmann::json k = {{"key", key.key}, {"label", key.label}};
        std::string values;
        // A key without a list of entries is numeric and shows its range, such as "0..100"; the
        // others show numbered texts.
        if (key.entries(record.data()).empty()) {
            k["min"] = key.min;
            k["max"] = key.max;
            values = std::to_string(key.min) + ".." + std::to_string(key.max);
        } else {
            k["values"] = ValueTexts(key, record.data());
            // Rows count from 0 and the separator is left out before the first, giving text like
            // "0 Off, 1 On".
            int row = 0;
            for (const std::string& text : ValueTexts(key, record.data())) {
                values += (row ? ", " : "") + std::to_string(row) + " " + text;
                ++row;
            }
        }
        doc["keys"].push_back(k);
        session.print(Padded(key.key, 19) + Padded(std::string("\"") + key.label + "\"", 31) + values);
    }
}

// list, status, get and keys: commands that only read.

#include "cli/Commands.h"
#include "cli/FirmwareAccess.h"
#include "cli/PrintableText.h"
#include "platform/hid/HidBackend.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Padded(std::string text, size_t width) {
    const size_t shown = TextWidth(text);
    if (shown < width) text.append(width - shown, ' ');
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

void RunList(Session& session) {
    if (!session.scan()) return;
    ConverterAccess& access = session.access();
    FirmwareAccess firmware(access.backend());
    // A device that may be in its loader is asked for its MCU version alone, within a fifth of
    // the panel's reply limit (a loader answers in a few milliseconds), so that a device that
    // answers nothing holds the list up as little as it can.
    flashlane::UpgradeTiming timing = session.options().upgradeTiming.value_or(flashlane::UpgradeTiming{});
    timing.replyLimit = std::min(timing.replyLimit, flashlane::UpgradeTiming::ms(100));
    // After the converters, the devices in their loader (an upgrade that stopped in an MCU image).
    std::vector<ConverterInfo> devices = access.converters();
    const size_t scanned = devices.size();
    for (ConverterInfo& loader : firmware.loaders(devices, static_cast<int>(scanned) + 1))
        devices.push_back(std::move(loader));
    // Each converter and each device in its loader is asked side by side. Why one does not
    // answer comes under the table.
    std::vector<std::string> errors(devices.size());
    const bool query = !session.options().noQuery;
    // Not the same as a silent converter: one that cannot be opened wants the udev rule, is
    // another program's just now, or is gone.
    const auto unopened = [](const OpenFailure& failure, ExitStatus& status, std::string& error) {
        status = Session::OpenFailureStatus(failure);
        error = "the converter " + Session::OpenFailureText(failure);
        return failure.error == platform::OpenError::PermissionDenied ? "(no access)"
               : failure.error == platform::OpenError::InUse          ? "(in use)"
               : failure.found                                        ? "(cannot open)"
                                                                      : "(gone)";
    };
    std::vector<const ConverterInfo*> all;
    for (const ConverterInfo& c : devices) all.push_back(&c);
    // The port column as wide as the longest port, so that a rack's table fits a terminal.
    size_t portWidth = std::string("PORT").size();
    for (const ConverterInfo& c : devices) portWidth = std::max(portWidth, c.port.size());
    portWidth += 2;
    Session::Runs runs = session.runEach(all, [&](ConverterRun& run) {
        const ConverterInfo& c = run.info();
        nlohmann::json entry = Session::Entry(c);
        entry["firmware"] = nullptr;
        entry["name"] = nullptr;
        entry["answers"] = nullptr;
        std::string firmwareText = "-", name = "-", answers = "-", note, error;
        ExitStatus status = ExitStatus::Done;
        if (query) {
            OpenFailure failure;
            bool opened = false, answered = false;
            if (run.index() >= scanned) {  // a device in its loader, on an upgrade link of its own
                FirmwareAccess loader(access.backend());
                loader.setTiming(timing);
                if ((opened = loader.open(c.path, failure))) {
                    const std::optional<std::string> version = loader.queryMcuVersion();
                    answered = version.has_value();
                    if (answered) firmwareText = *version;
                    // Under the converters' own IDs, a device of no known model that does not
                    // answer from its loader is none: the scan passes it over, and so does the list.
                    if (!c.loaderIds && !(answered && loader.answeredFromLoader())) return;
                    loader.close();
                }
            } else if (const auto link = access.open(c, failure)) {
                opened = true;
                answered = link->refresh();
                if (answered) {
                    firmwareText = link->firmwareText();
                    name = PrintableText(link->shownName());
                    entry["name"] = link->name();
                    if (const auto pc = link->reportsPcControl()) {
                        entry["pc-control"] = *pc;
                        if (!*pc) note = "  DIP switches off";  // not at "Controls-PC"
                    }
                }
            }
            if (answered) {
                entry["firmware"] = firmwareText;
            } else if (opened) {
                status = ExitStatus::NoAnswer;
                error = "the converter does not answer";
                name = "(no answer)";
            } else {
                name = unopened(failure, status, error);
            }
            // Whether one that another program talks to answers is not asked.
            const bool inUse = failure.error == platform::OpenError::InUse;
            entry["answers"] = inUse ? nlohmann::json() : nlohmann::json(answered);
            answers = inUse ? "-" : answered ? "yes" : "no";
        }
        entry["status"] = static_cast<int>(status);
        entry["port"] = c.port.empty() ? nlohmann::json() : nlohmann::json(c.port);
        if (!error.empty()) {
            entry["error"] = error;
            errors[run.index()] = Session::Describe(c) + ": " + error;
        }
        // A name whose control characters are escaped can be wider than its column: the path
        // still stands apart from it.
        run.print(Padded(std::to_string(c.number), 3) + Padded(c.modelName, 8) + Padded(firmwareText, 16) +
                  Padded(answers, 4) + Padded(name + "  ", 18) + Padded(c.port.empty() ? "-" : c.port, portWidth) + c.path +
                  note);
        // list exits 0 whenever the scan works: each converter's status is its own.
        run.add(std::move(entry));
    }, query);
    const bool listed = std::any_of(runs.begin(), runs.end(), [](const auto& run) { return !run->entries().empty(); });
    if (listed)
        session.print(Padded("#", 3) + Padded("MODEL", 8) + Padded("FIRMWARE", 16) + Padded("OK", 4) +
                      Padded("NAME", 18) + Padded("PORT", portWidth) + "PATH");
    session.emit(runs);
    if (!listed) session.print("No converter found.");
    // Why, under the table rather than between its lines.
    std::fflush(stdout);
    for (const std::string& error : errors)
        if (!error.empty()) std::fprintf(stderr, "korventa: %s\n", error.c_str());
}

void RunStatus(Session& session) {
    session.forEachConverter(false, AnyModel, [&](ConverterRun& run, nlohmann::json& entry) {
        ConverterLink& link = run.link();
        if (session.serving() > 1) run.print(Session::Describe(run.info()) + ":");
        entry["name"] = link.name();
        run.print("Custom Name: " + PrintableText(link.shownName()));
        nlohmann::json readOuts = nlohmann::json::array();
        for (const ReadOut& r : link.readOuts()) {
            readOuts.push_back({{"key", r.key}, {"label", r.label}, {"text", r.text}});
            run.print(std::string(r.label) + ": " + TrimTrailingBlanks(r.text));
        }
        entry["readouts"] = readOuts;
        if (const auto pc = link.reportsPcControl()) {
            entry["pc-control"] = *pc;
            if (!*pc) run.print("DIP switches: not at \"Controls-PC\"");
        }
        const uint8_t* record = link.record();
        entry["record"] = std::vector<int>(record, record + link.recordSize());
        run.finish(entry, ExitStatus::Done);
    });
}

void RunGet(Session& session) {
    // The keys asked for are known to the converter's model before it is opened.
    const auto keysOf = [&](const ConverterInfo& c, std::string& unknown) {
        std::vector<const SettingKey*> keys;
        for (const std::string& word : session.options().words) {
            const SettingKey* key = FindSettingKey(c.model, word);
            if (!key) {
                unknown = word;
                return std::vector<const SettingKey*>{};
            }
            keys.push_back(key);
        }
        if (keys.empty())
            for (const SettingKey& key : SettingKeys(c.model)) keys.push_back(&key);
        return keys;
    };
    const auto findKeys = [&](ConverterRun& run, nlohmann::json& entry) {
        const ConverterInfo& c = run.info();
        std::string unknown;
        if (!keysOf(c, unknown).empty()) return true;
        run.finish(entry, ExitStatus::Usage,
                   "the " + c.modelName + " has no key '" + unknown + "' (korventa keys " + c.modelName + " lists them)");
        return false;
    };
    const auto show = [&](ConverterRun& run, nlohmann::json& entry) {
        std::string unknown;
        if (session.serving() > 1) run.print(Session::Describe(run.info()) + ":");
        nlohmann::json settings = nlohmann::json::object();
        for (const SettingKey* key : keysOf(run.info(), unknown)) {
            std::string plain;
            settings[key->key] = ValueEntry(*key, run.link().record(), plain);
            run.print(std::string(key->key) + "=" + plain);
        }
        entry["settings"] = settings;
        run.finish(entry, ExitStatus::Done);
    };
    session.forEachConverter(false, AnyModel, show, findKeys);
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

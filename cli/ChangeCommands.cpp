// set, name, custom and defaults: commands that change converters.

#include "cli/Commands.h"
#include "cli/Readback.h"

#include <algorithm>
#include <cctype>

namespace {

// One word of the command line, split but not yet checked. RunSet keeps these in the order typed
// and builds its list of expected settings in the same order.
struct Assignment {
    std::string key;
    std::string value;
};

// The name rules of the command line: what the panel's name field lets a user type. At most 16
// characters (the field's limit: a longer name could not be seen or edited whole in the panel,
// and the check whether a converter takes settings cannot give such a name back), each one of
// Windows-1252 (the code page names travel in), and no '#' (it ends the name in the device's
// reply). Returns the error, or an empty text when the name is good.
constexpr size_t kNameLimit = 16;

// The converted name is stored in the second argument before the checks, so it is filled even when
// an error comes back; callers may use it only after an empty result. An empty name passes, which
// lets RunName clear a name.
std::string NameError(const std::string& utf8, std::u16string& name) {
    name = ConverterAccess::NameFromUtf8(utf8);
    // The limit counts char16_t units after the conversion, not the bytes of the UTF-8 text.
    if (name.size() > kNameLimit)
        return "the name has " + std::to_string(name.size()) + " characters; at most 16 are allowed";
    for (const char16_t c : name) {
        std::string why;
        if (ConverterAccess::NameCharacterRefused(c, why)) return why;
        // Refuses 0x00 to 0x1F, such as a tab (0x09); a space (0x20) is the first character let
        // through.
        if (c < 0x20) return "the name may not hold control characters";
    }
    return {};
}

std::string Lower(std::string text);

// Checks KEY=VALUE words against every model the converters have; the value is checked again
// with each converter's own lists (its firmware) before anything goes to it.
bool ReadAssignments(Session& session, std::vector<Assignment>& out) {
    for (const std::string& word : session.options().words) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) {
            session.fail(ExitStatus::Usage, "'" + word + "' is not KEY=VALUE");
            return false;
        }
        Assignment assignment{word.substr(0, eq), word.substr(eq + 1)};
        // Sent twice, a key would only blame the converter for the first value.
        for (const Assignment& earlier : out)
            if (TrimTrailingBlanks(Lower(earlier.key)) == TrimTrailingBlanks(Lower(assignment.key))) {
                session.fail(ExitStatus::Usage, "the key " + assignment.key + " is given twice; give each key once");
                return false;
            }
        out.push_back(assignment);
    }
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// True only when the model knows the key of every assignment; values are not looked at. RunSet
// hands this to the choice of targets as its filter.
bool ModelHasKeys(uint16_t model, const std::vector<Assignment>& assignments) {
    return std::all_of(assignments.begin(), assignments.end(),
                       [&](const Assignment& a) { return FindSettingKey(model, a.key) != nullptr; });
}

bool SaysPcControlOff(ConverterLink& link) {
    const auto pc = link.reportsPcControl();
    return pc && !*pc;
}

}  // namespace

void RunSet(Session& session) {
    std::vector<Assignment> assignments;
    if (!ReadAssignments(session, assignments) || !session.scan()) return;
    // Bad keys and values are errors before anything is sent to any converter.
    const auto fits = [&](uint16_t model) { return ModelHasKeys(model, assignments); };
    const auto targets = session.targets(false, fits);
    if (!targets) return;
    for (const ConverterInfo* c : *targets) {
        for (const Assignment& a : assignments) {
            const SettingKey* key = FindSettingKey(c->model, a.key);
            std::string error;
            if (!key) {
                session.fail(ExitStatus::Usage, "the " + c->modelName + " has no key '" + a.key + "' (korventa keys " +
                                                    c->modelName + " lists them)");
                return;
            }
            if (!ParseValueInAnyState(c->model, *key, a.value, error)) {
                session.fail(ExitStatus::Usage, error);
                return;
            }
        }
    }

    session.forEach(*targets, [&](ConverterRun& run, nlohmann::json& entry) {
        const ConverterInfo* c = &run.info();
        ConverterLink& link = run.link();
        // The lists in force on this converter (its firmware, its other settings, as the keys
        // before leave them).
        std::vector<ExpectedSetting> expected;
        std::string error;
        std::vector<uint8_t> state(link.record(), link.record() + link.recordSize());
        for (const Assignment& a : assignments) {
            const SettingKey* key = FindSettingKey(c->model, a.key);
            const auto row = ParseValue(*key, state.data(), a.value, error);
            if (!row) break;
            StoreRow(*key, state.data(), *row);
            expected.push_back({key, *row});
        }
        if (expected.size() != assignments.size()) {
            run.finish(entry, ExitStatus::Usage, error + "; nothing was sent");
            return;
        }
        if (SaysPcControlOff(link)) {
            entry["pc-control"] = false;
            run.finish(entry, ExitStatus::Refuses,
                       std::string("the converter takes no settings from the computer: ") + kDipSwitchMessage +
                           " Nothing was sent");
            return;
        }
        for (const ExpectedSetting& e : expected) link.sendSetting(*e.key, e.row);
        const ExitStatus status = ReadBack(run, expected, entry, error);
        if (status != ExitStatus::NoAnswer) {
            // The keys given, as the converter holds them now.
            nlohmann::json settings = nlohmann::json::object();
            for (const ExpectedSetting& e : expected) {
                const int row = ShownRow(*e.key, link.record());
                const auto text = ValueText(*e.key, link.record(), row);
                settings[e.key->key] = {{"row", row}, {"text", text ? nlohmann::json(*text) : nlohmann::json()}};
            }
            entry["settings"] = settings;
        }
        if (status == ExitStatus::Done) {
            std::string text;
            for (const ExpectedSetting& e : expected)
                text += std::string(" ") + e.key->key + "=" +
                        TrimTrailingBlanks(ValueText(*e.key, link.record(), e.row).value_or("?"));
            run.print(Session::Describe(*c) + ": set" + text);
        }
        run.finish(entry, status, error);
    });
}

void RunName(Session& session) {
    std::u16string name;
    const std::string& text = session.options().words.front();
    if (const std::string error = NameError(text, name); !error.empty()) {
        session.fail(ExitStatus::Usage, error);
        return;
    }
    const std::string staged = ConverterAccess::StagedName(name);
    session.forEachConverter(true, [](uint16_t) { return true; }, [&](ConverterRun& run, nlohmann::json& entry) {
        ConverterLink& link = run.link();
        link.sendName(name);
        if (!link.refresh()) {
            run.finish(entry, ExitStatus::NoAnswer, "the converter does not answer after the name was sent");
            return;
        }
        entry["name"] = link.name();
        if (link.name() != staged) {
            entry["pc-control"] = false;
            run.finish(entry, ExitStatus::Refuses, std::string("the converter did not take the name: ") + kDipSwitchMessage);
            return;
        }
        run.print(Session::Describe(run.info()) + ": name " + (staged.empty() ? "cleared" : "\"" + staged + "\""));
        run.finish(entry, ExitStatus::Done);
    });
}

void RunCustom(Session& session) {
    const std::string& slotText = session.options().words.front();
    if (slotText != "1" && slotText != "2") {
        session.fail(ExitStatus::Usage, "the custom setting is 1 or 2, not '" + slotText + "'");
        return;
    }
    session.forEachConverter(false, [](uint16_t) { return true; }, [&](ConverterRun& run, nlohmann::json& entry) {
        const ConverterInfo& c = run.info();
        if (!run.link().hasApplyAll()) {
            run.finish(entry, ExitStatus::Usage, "the " + c.modelName + " has no custom settings");
            return;
        }
        if (!run.link().saveToCustom(slotText == "1" ? 1 : 2)) {
            run.finish(entry, ExitStatus::NoAnswer, "the converter does not answer");
            return;
        }
        run.print(Session::Describe(c) + ": settings kept as custom setting " + slotText);
        run.finish(entry, ExitStatus::Done);
    });
}

void RunDefaults(Session& session) {
    session.forEachConverter(false, [](uint16_t) { return true; }, [&](ConverterRun& run, nlohmann::json& entry) {
        const ConverterInfo& c = run.info();
        if (!run.link().hasApplyAll()) {
            run.finish(entry, ExitStatus::Usage, "the " + c.modelName + " has no Load Defaults");
            return;
        }
        std::vector<uint8_t> defaults;
        run.link().loadDefaults(&defaults);
        std::vector<ExpectedSetting> expected;
        for (const SettingKey& key : SettingKeys(c.model)) expected.push_back({&key, ShownRow(key, defaults.data())});
        std::string error;
        const ExitStatus status = ReadBack(run, expected, entry, error);
        if (status == ExitStatus::Done) run.print(Session::Describe(c) + ": defaults loaded");
        run.finish(entry, status, error);
    });
}

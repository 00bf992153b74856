#include "cli/Session.h"

#include "cli/DeviceSelection.h"
#include "cli/PrintableText.h"
#include "platform/hid/UdevRule.h"

#include <cstdio>
#include <set>

std::string Session::OpenFailureText(const OpenFailure& failure) {
    if (!failure.found) return "is no longer connected";
    if (failure.error == platform::OpenError::PermissionDenied) {
        const std::string reason = failure.message.empty() ? "permission denied" : failure.message;
        return "is connected, but this user may not open it (" + reason + "). Install the udev rule " +
               platform::kUdevRuleLocations + " (see the README), reload the rules with \"sudo udevadm control "
               "--reload-rules && sudo udevadm trigger\", then unplug the converter and plug it in again";
    }
    return "is connected, but it cannot be opened" + (failure.message.empty() ? "" : " (" + failure.message + ")");
}

Session::Session(ConverterAccess& access, const Options& options) : access_(access), options_(options) {
    document_["command"] = options.command;
}

bool Session::scan() {
    if (access_.scan()) return true;
    fail(ExitStatus::NoSuchConverter, "the HID devices cannot be listed");
    return false;
}

std::string Session::Describe(const ConverterInfo& converter) {
    return std::to_string(converter.number) + " " + converter.modelName + " " + converter.path;
}

nlohmann::json Session::Entry(const ConverterInfo& converter) {
    return {{"number", converter.number}, {"model", converter.modelName}, {"path", converter.path}};
}

std::optional<std::vector<const ConverterInfo*>> Session::targets(bool single,
                                                                 const std::function<bool(uint16_t)>& modelFits) {
    return targets(single, modelFits, access_.converters());
}

std::optional<std::vector<const ConverterInfo*>> Session::targets(bool single,
                                                                 const std::function<bool(uint16_t)>& modelFits,
                                                                 const std::vector<ConverterInfo>& converters) {
    const size_t scanned = access_.converters().size();
    const auto candidatesText = [&](const std::vector<const ConverterInfo*>& list) {
        std::string text;
        for (const ConverterInfo* c : list) text += "\n  " + Describe(*c);
        return text;
    };
    std::vector<const ConverterInfo*> all;
    for (const ConverterInfo& c : converters) all.push_back(&c);
    // A custom name is read from the converter only when a DEV asks for one, once each.
    std::vector<std::optional<std::optional<std::string>>> names(converters.size());
    const auto nameOf = [&](const ConverterInfo& c) -> std::optional<std::string> {
        auto& cached = names[static_cast<size_t>(c.number - 1)];
        if (!cached) {
            OpenFailure failure;
            cached.emplace();  // none, until the converter tells
            // Only a converter of the scan has a name to read.
            if (static_cast<size_t>(c.number) <= scanned && access_.open(c.number, failure) && access_.refresh())
                cached = access_.name();
            access_.close();
        }
        return *cached;
    };
    // The candidates of a DEV that names none or several, with their custom names to choose by.
    const auto namedCandidatesText = [&](const std::vector<const ConverterInfo*>& list) {
        std::string text;
        for (const ConverterInfo* c : list) {
            text += "\n  " + Describe(*c);
            if (static_cast<size_t>(c->number) > scanned) continue;
            const auto name = nameOf(*c);
            text += !name ? " (its name cannot be read)" : name->empty() ? " (no name)" : " \"" + PrintableText(*name) + "\"";
        }
        return text;
    };

    std::vector<const ConverterInfo*> chosen;
    if (options_.all) {
        for (const ConverterInfo* c : all)
            if (modelFits(c->model)) chosen.push_back(c);
        if (chosen.empty()) {
            fail(ExitStatus::NoSuchConverter, "no converter of that model is connected");
            return std::nullopt;
        }
        return chosen;
    }
    if (options_.devices.empty()) {
        if (all.empty()) {
            fail(ExitStatus::NoSuchConverter, "no converter is connected");
            return std::nullopt;
        }
        if (all.size() > 1) {
            fail(ExitStatus::Usage, "several converters are connected; choose one with -d:" + candidatesText(all));
            return std::nullopt;
        }
        return all;
    }
    if (single && options_.devices.size() > 1) {
        fail(ExitStatus::Usage, "this command works on one converter; -d was given " +
                                    std::to_string(options_.devices.size()) + " times");
        return std::nullopt;
    }
    std::set<int> seen;
    for (const std::string& dev : options_.devices) {
        const DeviceMatch match = MatchDevice(dev, converters, nameOf);
        if (match.candidates.empty()) {
            fail(ExitStatus::NoSuchConverter,
                 "no converter matches '" + PrintableText(dev) + "'; the converters are:" +
                     (all.empty() ? std::string("\n  (none connected)") : namedCandidatesText(all)));
            return std::nullopt;
        }
        if (match.candidates.size() > 1) {
            fail(ExitStatus::Usage,
                 "'" + dev + "' matches several converters:" + namedCandidatesText(match.candidates));
            return std::nullopt;
        }
        if (seen.insert(match.candidates.front()->number).second) chosen.push_back(match.candidates.front());
    }
    return chosen;
}

void Session::forEachConverter(bool single, const std::function<bool(uint16_t)>& modelFits, const ConverterWork& work,
                               const ConverterCheck& check) {
    if (!scan()) return;
    const auto chosen = targets(single, modelFits);
    if (!chosen) return;
    for (const ConverterInfo* converter : *chosen) {
        nlohmann::json entry = Entry(*converter);
        if (check && !check(*converter, entry)) continue;
        if (openAndRead(*converter, entry) != ExitStatus::Done) continue;
        work(*converter, entry);
    }
}

ExitStatus Session::openAndRead(const ConverterInfo& converter, nlohmann::json& entry) {
    OpenFailure failure;
    if (!access_.open(converter.number, failure)) {
        const ExitStatus status = failure.found ? ExitStatus::CannotOpen : ExitStatus::NoSuchConverter;
        finish(entry, status, "the converter " + OpenFailureText(failure));
        return status;
    }
    if (!access_.refresh()) {
        finish(entry, ExitStatus::NoAnswer, "the converter does not answer");
        return ExitStatus::NoAnswer;
    }
    return ExitStatus::Done;
}

void Session::finish(nlohmann::json entry, ExitStatus status, const std::string& error) {
    entry["status"] = static_cast<int>(status);
    if (!error.empty()) {
        entry["error"] = error;
        const std::string who = entry.contains("number")
                                    ? std::to_string(entry["number"].get<int>()) + " " +
                                          entry["model"].get<std::string>() + ": "
                                    : std::string();
        std::fprintf(stderr, "korventa: %s%s\n", who.c_str(), error.c_str());
    }
    status_ = Worst(status_, status);
    document_["converters"].push_back(std::move(entry));
}

void Session::fail(ExitStatus status, const std::string& error) {
    std::fprintf(stderr, "korventa: %s\n", error.c_str());
    document_["error"] = error;
    status_ = Worst(status_, status);
}

void Session::print(const std::string& line) {
    if (!options_.json) std::printf("%s\n", line.c_str());
}

int Session::end() {
    document_["status"] = static_cast<int>(status_);
    const bool aboutConverters = document_["command"] != "keys" && document_["command"] != "inspect";
    if (!document_.contains("converters") && aboutConverters) document_["converters"] = nlohmann::json::array();
    // Texts from a package or a path need not be UTF-8: such bytes are written as U+FFFD.
    if (options_.json)
        std::printf("%s\n", document_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(stdout);
    return static_cast<int>(status_);
}

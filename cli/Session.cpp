/*
 * Carries one command from choosing converters to its exit status. targets() turns the options
 * into a list of converters, runEach() gives each its own ConverterRun and works on them side by
 * side, and emit() then prints the runs in order and moves their entries into the JSON document.
 * status_ and document_ are the shared state: the parallel part writes to its own run, and the
 * session takes the results in afterwards. end() comes last, since it writes the document and
 * returns the worst status.
 */
#include "cli/Session.h"

#include "cli/DeviceSelection.h"
#include "cli/ParallelRuns.h"
#include "cli/PrintableText.h"
#include "platform/hid/UdevRule.h"

#include <algorithm>
#include <cstdio>
#include <set>

// Gives the end of a sentence: callers put "the converter " in front, so each text starts with
// "is".
std::string Session::OpenFailureText(const OpenFailure& failure) {
    // Tested first, in step with OpenFailureStatus: for a converter that was not found, the error
    // code is not looked at.
    if (!failure.found) return "is no longer connected";
    if (failure.error == platform::OpenError::PermissionDenied) {
        const std::string reason = failure.message.empty() ? "permission denied" : failure.message;
        return "is connected, but this user may not open it (" + reason + "). Install the udev rule " +
               platform::kUdevRuleLocations + " (see the README), reload the rules with \"sudo udevadm control "
               "--reload-rules && sudo udevadm trigger\", then unplug the converter and plug it in again";
    }
    if (failure.error == platform::OpenError::InUse)
        return "is " + (failure.message.empty() ? std::string("in use by another program") : failure.message);
    return "is connected, but it cannot be opened" + (failure.message.empty() ? "" : " (" + failure.message + ")");
}

ExitStatus Session::OpenFailureStatus(const OpenFailure& failure) {
    if (!failure.found) return ExitStatus::NoSuchConverter;
    return failure.error == platform::OpenError::InUse ? ExitStatus::InUse : ExitStatus::CannotOpen;
}

Session::Session(ConverterAccess& access, const Options& options) : access_(access), options_(options) {
    document_["command"] = options.command;
}

bool Session::scan() {
    // Converters are chosen from the last scan, so a command scans before it calls targets().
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

// Returns nullopt once the reason has been reported through fail(), so callers just stop. The
// pointers returned point into `converters`, which must outlive them.
std::optional<std::vector<const ConverterInfo*>> Session::targets(bool single,
                                                                 const std::function<bool(uint16_t)>& modelFits,
                                                                 const std::vector<ConverterInfo>& converters) {
    // The list passed in may be longer than the scan; entries numbered above this count are not
    // opened for their names.
    const size_t scanned = access_.converters().size();
    const auto candidatesText = [&](const std::vector<const ConverterInfo*>& list) {
        std::string text;
        for (const ConverterInfo* c : list) text += "\n  " + Describe(*c);
        return text;
    };
    std::vector<const ConverterInfo*> all;
    for (const ConverterInfo& c : converters) all.push_back(&c);
    // Custom names are read from the converters only when one is asked for: then every
    // converter of the scan is read once, side by side, so that a silent one costs its own
    // limit only.
    std::optional<std::vector<std::optional<std::string>>> names;
    const auto nameOf = [&](const ConverterInfo& c) -> std::optional<std::string> {
        // Filled on the first call and kept, so several DEVs cost one round of reads. While
        // MatchDevice does not ask for a name, no converter is opened.
        if (!names) {
            names.emplace(converters.size());
            // Each job writes only its own element of a vector that already has its full size, so
            // the jobs need no lock. A converter that cannot be opened or does not answer keeps
            // nullopt.
            RunInParallel(std::min(scanned, converters.size()), options_.jobs, [&](size_t i) {
                OpenFailure failure;
                if (const auto link = access_.open(converters[i], failure); link && link->refresh())
                    (*names)[i] = link->name();
            });
        }
        // Relies on numbers that count from 1 in list order: converter 3 has its name at index 2.
        return (*names)[static_cast<size_t>(c.number - 1)];
    };
    // The candidates of a DEV that names none or several, with their custom names to choose by.
    const auto namedCandidatesText = [&](const std::vector<const ConverterInfo*>& list) {
        std::string text;
        for (const ConverterInfo* c : list) {
            text += "\n  " + Describe(*c);
            // Such an entry was not asked for its name, so it is listed without the remark that
            // the name cannot be read.
            if (static_cast<size_t>(c->number) > scanned) continue;
            const auto name = nameOf(*c);
            text += !name ? " (its name cannot be read)" : name->empty() ? " (no name)" : " \"" + PrintableText(*name) + "\"";
        }
        return text;
    };

    std::vector<const ConverterInfo*> chosen;
    // Taken before the -d list is looked at. Only this branch asks modelFits: a converter picked
    // by -d, or the only one connected, is returned whatever its model.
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
        // Nothing is picked by guessing: without -d the command goes on only when exactly one
        // converter is there.
        if (all.size() > 1) {
            fail(ExitStatus::Usage, "several converters are connected; choose one with -d:" + candidatesText(all));
            return std::nullopt;
        }
        return all;
    }
    // Counts the DEVs as given, so two that mean the same converter are refused too.
    if (single && options_.devices.size() > 1) {
        fail(ExitStatus::Usage, "this command works on one converter; -d was given " +
                                    std::to_string(options_.devices.size()) + " times");
        return std::nullopt;
    }
    // Drops repeats by converter number: -d 1 together with the path of converter 1 gives one run.
    // The order stays that of the DEVs.
    std::set<int> seen;
    for (const std::string& dev : options_.devices) {
        const DeviceMatch match = MatchDevice(dev, converters, nameOf);
        if (match.candidates.empty()) {
            fail(ExitStatus::NoSuchConverter,
                 "no converter matches '" + PrintableText(dev) + "'; the converters are:" +
                     (all.empty() ? std::string("\n  (none connected)") : namedCandidatesText(all)));
            // One bad DEV ends the whole choice, so no converter is worked on when part of the
            // list is wrong.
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
    forEach(*chosen, work, check);
}

void Session::forEach(const std::vector<const ConverterInfo*>& converters, const ConverterWork& work,
                      const ConverterCheck& check) {
    Runs runs = runEach(converters, [&](ConverterRun& run) {
        nlohmann::json entry = Entry(run.info());
        // Runs before the converter is opened, so a refusal costs no exchange. Nothing is added to
        // the run afterwards: a check that returns false has to record its reason in the run
        // itself.
        if (check && !check(run, entry)) return;
        // openAndRead has already finished the entry with its error when it does not return Done,
        // so finishing it here again would record it twice.
        if (openAndRead(access_, run, entry) != ExitStatus::Done) return;
        work(run, entry);
        run.closeLink();
    });
    emit(runs);
}

Session::Runs Session::runEach(const std::vector<const ConverterInfo*>& converters,
                               const std::function<void(ConverterRun&)>& work, bool talks) {
    serving_ = converters.size();
    Runs runs;
    // All runs exist before the work starts, since the jobs index this vector and it must not grow
    // under them. Run i belongs to converter i, whichever job ends first.
    for (const ConverterInfo* converter : converters) runs.push_back(std::make_unique<ConverterRun>(*converter, runs.size()));
    // Work that does not talk to converters is given a job count of 1.
    RunInParallel(runs.size(), talks ? options_.jobs : 1, [&](size_t i) { work(*runs[i]); });
    return runs;
}

// Called once the jobs are over, so the lines of one converter stay together and follow the list's
// order. Entries are moved out, so a set of runs is emitted once.
void Session::emit(Runs& runs) {
    for (const auto& run : runs) {
        for (const ConverterRun::Line& line : run->output()) {
            if (line.error) {
                std::fflush(stdout);  // the converter's lines before its error, also into one pipe
                std::fprintf(stderr, "%s\n", line.text.c_str());
            }
            else
                print(line.text);
        }
        for (nlohmann::json& entry : run->entries()) document_["converters"].push_back(std::move(entry));
        status_ = Worst(status_, run->status());
    }
}

ExitStatus Session::openAndRead(ConverterAccess& access, ConverterRun& run, nlohmann::json& entry) {
    OpenFailure failure;
    // The run holds the link, so after Done it stays open for the caller's work until closeLink().
    run.setLink(access.open(run.info(), failure));
    if (!run.open()) {
        const ExitStatus status = OpenFailureStatus(failure);
        run.finish(entry, status, "the converter " + OpenFailureText(failure));
        return status;
    }
    if (!run.link().refresh()) {
        run.finish(entry, ExitStatus::NoAnswer, "the converter does not answer");
        return ExitStatus::NoAnswer;
    }
    return ExitStatus::Done;
}

// Records a converter's result straight into the session, with no run in between; inside parallel
// work the shared document_ and status_ must not be written this way.
void Session::finish(nlohmann::json entry, ExitStatus status, const std::string& error) {
    entry["status"] = static_cast<int>(status);
    if (!error.empty()) {
        entry["error"] = error;
        // Uses the entry, so it has to come before the entry is moved into the document.
        std::fprintf(stderr, "%s\n", ConverterRun::ErrorLine(entry, error).c_str());
    }
    status_ = Worst(status_, status);
    document_["converters"].push_back(std::move(entry));
}

// For errors of the command as a whole, stored beside the converters and not in an entry. A later
// call replaces the text, while the status stays the worst so far.
void Session::fail(ExitStatus status, const std::string& error) {
    std::fprintf(stderr, "korventa: %s\n", error.c_str());
    document_["error"] = error;
    status_ = Worst(status_, status);
}

void Session::print(const std::string& line) {
    // With JSON output, plain lines are dropped so that stdout holds the document alone; errors
    // still go to stderr.
    if (!options_.json) std::printf("%s\n", line.c_str());
}

int Session::end() {
    document_["status"] = static_cast<int>(status_);
    const bool aboutConverters = document_["command"] != "keys" && document_["command"] != "inspect";
    // A command on converters that recorded no entry gets an empty array instead of a missing key;
    // "keys" and "inspect" go without it.
    if (!document_.contains("converters") && aboutConverters) document_["converters"] = nlohmann::json::array();
    // Texts from a package or a path need not be UTF-8: such bytes are written as U+FFFD.
    if (options_.json)
        std::printf("%s\n", document_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(stdout);
    return static_cast<int>(status_);
}

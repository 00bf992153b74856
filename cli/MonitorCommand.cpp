// monitor: a check for monitoring systems, with the monitoring-plugins conventions: exit status
// 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN; one status line with performance data after a '|';
// then one line per problem.

#include "cli/Commands.h"
#include "cli/DeviceSelection.h"
#include "cli/MonitorStatus.h"
#include "cli/RackNaming.h"
#include "cli/RackReading.h"

#include <algorithm>
#include <cstdio>

namespace {

// One finding, with its own severity: it becomes one line below the status line, or one entry of
// "problems" in the JSON document.
struct Problem {
    MonitorState state;
    std::string text;
};

std::string Who(const ConverterReading& r) {
    // The custom name is known only after a full read; otherwise the description has to do without
    // it.
    return DescribeConverter(r.converter, r.outcome == ReadingOutcome::Read ? r.name : std::string());
}

// Totals behind the summary and the performance data. `missing` is fed from three places:
// converters that went during the read, -d arguments that match nothing, and a shortfall against
// the expected count. `unopened` and `locked` appear in the summary but not in the performance
// data.
struct Counts {
    int converters = 0;
    int missing = 0;
    int silent = 0;
    int noSignal = 0;
    int unopened = 0;
    int drift = 0;
    int locked = 0;
};

// What one converter's reading says; adds its problems.
MonitorState Judge(const ConverterReading& r, Counts& counts, std::vector<Problem>& problems) {
    // Records the problem and hands its state back, so a caller can return it or merge it in one
    // expression.
    const auto problem = [&](MonitorState state, const std::string& text) {
        problems.push_back({state, Who(r) + ": " + text});
        return state;
    };
    // Every outcome but Read ends here with one problem, because without a full read there is no
    // input or settings drift to judge.
    switch (r.outcome) {
    case ReadingOutcome::Gone:
        ++counts.missing;
        return problem(MonitorState::Critical, "missing (" + r.error + ")");
    case ReadingOutcome::CannotOpen:
        ++counts.unopened;
        return problem(MonitorState::Unknown, r.error);
    case ReadingOutcome::Locked:
        ++counts.locked;
        return problem(MonitorState::Warning, "locked (" + r.error + ")");
    case ReadingOutcome::Silent:
        ++counts.silent;
        return problem(MonitorState::Critical, "silent (" + r.error + ")");
    case ReadingOutcome::Read: break;
    }
    // From here on findings add up. A converter without signal whose settings also differ gets two
    // problems and raises two counters, and the worse state is the one returned.
    MonitorState state = MonitorState::Ok;
    if (!r.input.signal) {
        ++counts.noSignal;
        state = WorseState(state, problem(MonitorState::Critical,
                                          "no input signal (" + r.inputLabel + ": " + r.inputText + ")"));
    }
    // An unreadable settings file is tested first: it leaves nothing to compare with, so it is
    // reported as Unknown and does not count as drift. Both branches dereference r.file, which
    // therefore has to be set whenever there is an error or a difference.
    if (r.fileError) {
        state = WorseState(state, problem(MonitorState::Unknown, "cannot read " + *r.file + ": " + *r.fileError));
    } else if (!r.drift.empty()) {
        ++counts.drift;
        // All differences of a converter go into one problem, joined by commas, so the drift
        // counter counts converters and not settings.
        std::string keys;
        for (const SettingDifference& d : r.drift)
            keys += (keys.empty() ? "" : ", ") + std::string(d.key->key) + " is " + d.deviceText + ", the file has " +
                    d.fileText;
        state = WorseState(state, problem(MonitorState::Warning, "settings differ from " + *r.file + ": " + keys));
    }
    return state;
}

// Only exactly 1 takes the singular: "1 converter", but "0 converters".
std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

nlohmann::json ReadingEntry(const ConverterReading& r, MonitorState state) {
    nlohmann::json entry = Session::Entry(r.converter);
    entry["state"] = MonitorStateName(state);
    entry["answers"] = r.outcome == ReadingOutcome::Read;
    // These keys start as null so that they are present whether or not the converter answered;
    // "error" and "file" appear only where they apply.
    entry["name"] = nullptr;
    entry["firmware"] = nullptr;
    entry["signal"] = nullptr;
    entry["input"] = nullptr;
    entry["differs"] = nullptr;
    if (r.outcome != ReadingOutcome::Read) {
        entry["error"] = r.error;
        return entry;
    }
    entry["name"] = r.name;
    entry["firmware"] = r.firmware;
    entry["signal"] = r.input.signal;
    entry["input"] = {{"code", r.input.code}, {"label", r.inputLabel}, {"text", r.inputText}};
    // An empty array says that the settings were compared and agree, while null says that no
    // comparison was made.
    if (r.file && !r.fileError) {
        entry["file"] = *r.file;
        entry["differs"] = nlohmann::json::array();
        for (const SettingDifference& d : r.drift)
            entry["differs"].push_back({{"key", d.key->key},
                                        {"device", {{"row", d.deviceRow}, {"text", d.deviceText}}},
                                        {"file", {{"row", d.fileRow}, {"text", d.fileText}}}});
    }
    return entry;
}

// Writes the result, plain or as one JSON document, and returns its exit status.
int Report(const Options& options, MonitorState state, const std::string& summary, const Counts& counts,
           const std::vector<Problem>& problems, nlohmann::json converters) {
    // Performance data has the form value;warn;crit;min. In "converters=3;;;0" the two thresholds
    // are left empty and 0 is the minimum.
    const std::string perf = "converters=" + std::to_string(counts.converters) +
                             ";;;0 no_signal=" + std::to_string(counts.noSignal) +
                             " silent=" + std::to_string(counts.silent) + " drift=" + std::to_string(counts.drift) +
                             " missing=" + std::to_string(counts.missing);
    const std::string line = std::string("KORVENTA ") + MonitorStateName(state) + " - " + summary;
    if (options.json) {
        nlohmann::json doc = {{"command", "monitor"},
                              {"status", static_cast<int>(state)},
                              {"state", MonitorStateName(state)},
                              {"summary", line},
                              {"perfdata",
                               {{"converters", counts.converters},
                                {"no_signal", counts.noSignal},
                                {"silent", counts.silent},
                                {"drift", counts.drift},
                                {"missing", counts.missing}}},
                              {"problems", nlohmann::json::array()},
                              {"converters", std::move(converters)}};
        for (const Problem& p : problems)
            doc["problems"].push_back({{"state", MonitorStateName(p.state)}, {"text", p.text}});
        // With the replace handler, bytes that are not valid UTF-8 become replacement characters;
        // the default handler would throw and leave the monitoring system without a result.
        std::printf("%s\n", doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    } else {
        std::printf("%s | %s\n", line.c_str(), perf.c_str());
        for (const Problem& p : problems) std::printf("%s: %s\n", MonitorStateName(p.state), p.text.c_str());
    }
    std::fflush(stdout);
    return static_cast<int>(state);
}

// Ends a check that could not be carried out. The reason goes to standard error and also into the
// status line, with all counts at zero, so the monitoring system still gets a well-formed result.
int Unknown(const Options& options, const std::string& why) {
    std::fprintf(stderr, "korventa: %s\n", why.c_str());
    return Report(options, MonitorState::Unknown, why, Counts{}, {}, nlohmann::json::array());
}

}  // namespace

int RunMonitor(Session& session) {
    const Options& options = session.options();
    std::string error;
    const auto files = ReadSettingsFiles(options.files, error);
    if (!files) return Unknown(options, error);
    ConverterAccess& access = session.access();
    if (!access.scan()) return Unknown(options, "the HID devices cannot be listed");
    const std::vector<ConverterInfo> scanned = access.converters();

    Counts counts;
    std::vector<Problem> problems;
    // Starts at Ok and is only ever merged through WorseState, so a later good converter cannot
    // hide an earlier problem.
    MonitorState state = MonitorState::Ok;
    // The converters to look at: those of -d (each DEV one converter), else every one.
    std::vector<const ConverterInfo*> chosen;
    if (options.devices.empty()) {
        for (const ConverterInfo& c : scanned) chosen.push_back(&c);
    } else {
        // Reads a converter's custom name for the matching of -d. One that cannot be opened or
        // does not answer yields no name, so it can still be matched by what the scan knows of it.
        const auto nameOf = [&](const ConverterInfo& c) -> std::optional<std::string> {
            OpenFailure failure;
            const auto link = access.open(c, failure);
            if (link && link->refresh()) return link->name();
            return std::nullopt;
        };
        for (const std::string& dev : options.devices) {
            const DeviceMatch match = MatchDevice(dev, scanned, nameOf);
            // An ambiguous DEV ends the whole check as Unknown, whatever was found for the ones
            // before it, since judging the wrong converter would mislead.
            if (match.candidates.size() > 1) {
                std::string names;
                for (const ConverterInfo* c : match.candidates) names += (names.empty() ? "" : ", ") + Session::Describe(*c);
                return Unknown(options, "'" + dev + "' matches several converters: " + names);
            }
            // A DEV without a match is a finding and not an error of the call: it is noted as
            // Critical and the remaining ones are still checked.
            if (match.candidates.empty()) {
                ++counts.missing;
                state = WorseState(state, MonitorState::Critical);
                problems.push_back({MonitorState::Critical, "'" + dev + "': missing (no converter matches it)"});
                continue;
            }
            // Two DEVs may name the same converter, for instance by number and by name. It is then
            // read and counted once. Comparing addresses works because the candidates point into
            // `scanned`.
            if (std::find(chosen.begin(), chosen.end(), match.candidates.front()) == chosen.end())
                chosen.push_back(match.candidates.front());
        }
    }

    // Kept apart from `problems`, which may already hold unmatched DEVs, so that the converters'
    // own problems can be put in front of them afterwards.
    std::vector<Problem> converterProblems;
    nlohmann::json entries = nlohmann::json::array();
    // Read side by side, each converter on a link of its own; judged in list order.
    std::vector<ConverterReading> readings(chosen.size());
    session.runEach(chosen, [&](ConverterRun& run) { readings[run.index()] = ReadConverter(access, run.info(), *files); });
    // Runs after all reads have finished, on one thread, so the shared counts and problem list
    // need no lock and the output order does not depend on which read ended first.
    for (const ConverterReading& reading : readings) {
        const MonitorState judged = Judge(reading, counts, converterProblems);
        state = WorseState(state, judged);
        entries.push_back(ReadingEntry(reading, judged));
        // A converter that went after the scan is already in `missing`, so it is not counted as
        // present too.
        if (reading.outcome != ReadingOutcome::Gone) ++counts.converters;
    }
    problems.insert(problems.begin(), converterProblems.begin(), converterProblems.end());
    // A rack whose converters all went (a hub that died) is no empty rack: say how many are
    // expected (--expect-count 0) for a host that may have none.
    if (scanned.empty() && options.devices.empty() && !options.expectCount) {
        state = WorseState(state, MonitorState::Critical);
        problems.push_back({MonitorState::Critical, "no converter is connected"});
    }
    if (options.expectCount) {
        const int expected = *options.expectCount;
        // Compares the whole scan, not just the converters chosen with -d.
        const int found = static_cast<int>(scanned.size());
        if (found < expected) {
            // A DEV that matched nothing may be one of those the count misses.
            counts.missing = std::max(counts.missing, expected - found);
            state = WorseState(state, MonitorState::Critical);
            problems.push_back({MonitorState::Critical, Plural(found, "converter", "converters") + " found, " +
                                                            std::to_string(expected) + " expected"});
        } else if (found > expected) {
            // A surplus is only a Warning and changes no counter, so the summary line does not
            // mention it; the problem line does.
            state = WorseState(state, MonitorState::Warning);
            problems.push_back({MonitorState::Warning, Plural(found, "converter", "converters") + " found, " +
                                                           std::to_string(expected) + " expected"});
        }
    }

    std::string summary = Plural(counts.converters, "converter", "converters");
    std::vector<std::string> parts;
    // Only counts above zero are named, giving for example "3 converters, 1 silent, 1 without
    // signal".
    if (counts.missing) parts.push_back(std::to_string(counts.missing) + " missing");
    if (counts.silent) parts.push_back(std::to_string(counts.silent) + " silent");
    if (counts.noSignal) parts.push_back(std::to_string(counts.noSignal) + " without signal");
    if (counts.unopened) parts.push_back(std::to_string(counts.unopened) + " cannot be opened");
    if (counts.drift) parts.push_back(std::to_string(counts.drift) + " with settings drift");
    if (counts.locked) parts.push_back(std::to_string(counts.locked) + " locked");
    // The reassuring words need both tests. A surplus converter or an unreadable settings file
    // leaves `parts` empty with a state other than Ok, and then the summary is the bare count and
    // the problem lines give the reason.
    if (parts.empty() && state == MonitorState::Ok) {
        parts.push_back(counts.converters == 1 ? "with signal" : "all with signal");
        // Claimed only when settings files were given, as otherwise nothing was compared.
        if (!files->empty()) parts.push_back("no drift");
    }
    for (const std::string& part : parts) summary += ", " + part;
    return Report(options, state, summary, counts, problems, std::move(entries));
}

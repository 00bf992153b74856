/*
 * Follows converters from look to look and turns what differs into events. A look scans, drops the
 * followed converters that are missing, then reads each chosen one and hands the reading to
 * compare(), which holds it against the last answered reading kept in Followed. followed_ finds a
 * converter by path and order_ lists the same paths by arrival, so both must change together. The
 * flags quiet, locked and added keep a lasting state from being told again at each look.
 */
#include "cli/RackWatch.h"

#include "cli/DeviceSelection.h"
#include "cli/RackNaming.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// A row that has no text in the key's table is shown by its number, such as "row 7", so a change
// to or from it can still be told.
std::string RowText(const SettingKey& key, const std::vector<uint8_t>& record, int row) {
    return TrimTrailingBlanks(ValueText(key, record.data(), row).value_or("row " + std::to_string(row)));
}

nlohmann::json InputJson(const ConverterReading& r) {
    return {{"code", r.input.code}, {"label", r.inputLabel}, {"text", r.inputText}, {"signal", r.input.signal}};
}

nlohmann::json DriftJson(const ConverterReading& r) {
    // Made an array explicitly, since a default JSON value would be written as null when nothing
    // differs.
    nlohmann::json differs = nlohmann::json::array();
    for (const SettingDifference& d : r.drift)
        differs.push_back({{"key", d.key->key},
                           {"device", {{"row", d.deviceRow}, {"text", d.deviceText}}},
                           {"file", {{"row", d.fileRow}, {"text", d.fileText}}}});
    return differs;
}

// Needs r.file to be set; compare() calls it only for a reading with a file that was read. Two
// differences are joined as "a is 1, the file has 2, b is 3, the file has 4".
std::string DriftText(const ConverterReading& r) {
    std::string keys;
    for (const SettingDifference& d : r.drift)
        keys += (keys.empty() ? "" : ", ") + std::string(d.key->key) + " is " + d.deviceText + ", the file has " +
                d.fileText;
    return "settings differ from " + *r.file + ": " + keys;
}

// Compares position by position, so it relies on both lists naming their keys in the same order.
// Equal means that the same keys differ and that the converter shows the same rows for them.
bool SameDrift(const ConverterReading& a, const ConverterReading& b) {
    if (a.drift.size() != b.drift.size()) return false;
    for (size_t i = 0; i < a.drift.size(); ++i)
        if (a.drift[i].key != b.drift[i].key || a.drift[i].deviceRow != b.drift[i].deviceRow) return false;
    return true;
}

WatchEvent MakeEvent(const ConverterInfo& converter, const std::optional<std::string>& name, const char* kind,
                     const std::string& text, nlohmann::json fields) {
    WatchEvent e;
    e.kind = kind;
    // An unknown name and an empty one look the same in `who`; the "name" field tells them apart,
    // with null for unknown and "" for none.
    e.who = DescribeConverter(converter, name.value_or(""));
    e.text = text;
    // Events without fields of their own arrive with a null value, which is made an object here.
    // The common fields are set afterwards, so they win over a field of the same name from the
    // caller.
    if (!fields.is_object()) fields = nlohmann::json::object();
    fields["event"] = kind;
    fields["number"] = converter.number;
    fields["model"] = converter.modelName;
    fields["path"] = converter.path;
    fields["name"] = name ? nlohmann::json(*name) : nlohmann::json(nullptr);
    fields["text"] = text;
    e.fields = std::move(fields);
    return e;
}

}  // namespace

std::string WatchTime(std::chrono::system_clock::time_point at) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    // Whole seconds go through the calendar and the rest is appended by hand, as strftime knows no
    // milliseconds: 1500 ms gives 1 s and 500, written 1970-01-01T00:00:01.500Z.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // strftime returns the length without the terminator, 19 characters for this format, so the
    // milliseconds start on the terminator and replace it.
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms % 1000));
    return text;
}

// The access is held by reference and must outlive the watch.
RackWatch::RackWatch(ConverterAccess& access, std::vector<std::string> devices, SettingsFiles files)
    : access_(access), devices_(std::move(devices)), files_(std::move(files)) {}

// The converters of the -d DEVs. A DEV by number, path or model needs no read; a custom name
// is taken from this look's readings of every converter.
std::vector<const ConverterInfo*> RackWatch::chosen(const std::vector<ConverterInfo>& scanned,
                                                    std::map<std::string, ConverterReading>& readings) {
    // The pointers returned point into `scanned`, which has to stay alive and unchanged while they
    // are used.
    std::vector<const ConverterInfo*> out;
    if (devices_.empty()) {
        for (const ConverterInfo& c : scanned) out.push_back(&c);
        return out;
    }
    const auto noName = [](const ConverterInfo&) { return std::optional<std::string>(); };
    bool needNames = false;
    // A DEV that matches nothing without names may be a custom name. Only then is every scanned
    // converter read, and look() takes those readings over instead of reading the converters a
    // second time.
    for (const std::string& dev : devices_) needNames = needNames || MatchDevice(dev, scanned, noName).candidates.empty();
    if (needNames)
        for (const ConverterInfo& c : scanned) readings.emplace(c.path, ReadConverter(access_, c, files_));
    const auto nameOf = [&](const ConverterInfo& c) -> std::optional<std::string> {
        const auto r = readings.find(c.path);
        // A converter that did not answer has no known name, so a DEV that gives its custom name
        // does not match it in this look.
        if (r == readings.end() || r->second.outcome != ReadingOutcome::Read) return std::nullopt;
        return r->second.name;
    };
    for (const std::string& dev : devices_) {
        const DeviceMatch match = MatchDevice(dev, scanned, nameOf);
        // A DEV that names several converters follows none of them: one is not taken for another.
        if (match.candidates.size() != 1) continue;
        // Two DEVs may mean the same converter, one by number and one by path; it is followed
        // once.
        if (std::find(out.begin(), out.end(), match.candidates.front()) == out.end()) out.push_back(match.candidates.front());
    }
    // The list was built in the order of the DEVs; sorting by number brings it back to the scan's
    // numbering, so events do not depend on how the command line was written.
    std::sort(out.begin(), out.end(), [](const ConverterInfo* a, const ConverterInfo* b) { return a->number < b->number; });
    return out;
}

std::vector<WatchEvent> RackWatch::look(bool read, bool& listed) {
    std::vector<WatchEvent> events;
    listed = access_.scan().has_value();
    // followed_ and order_ are left as they are, so a failed listing does not report the whole
    // rack as removed.
    if (!listed) return events;
    // `now` holds pointers into this vector, so it must live until the last loop is done.
    const std::vector<ConverterInfo> scanned = access_.converters();
    // The name is known once the converter has answered.
    const auto event = [&](const Followed& f, const char* kind, const std::string& text, nlohmann::json fields = {}) {
        events.push_back(MakeEvent(f.converter, f.answered ? std::optional(f.name) : std::nullopt, kind, text, fields));
    };

    std::map<std::string, ConverterReading> readings;
    // Without `read` the list is empty: the loop over `now` does nothing and only removals can be
    // reported.
    const std::vector<const ConverterInfo*> now = read ? chosen(scanned, readings) : std::vector<const ConverterInfo*>{};
    // Gone: every followed converter the scan no longer finds. Another converter at its path
    // (plugged in at once, or the same one again) is another interface: it is added anew, not
    // taken for the one that went.
    for (auto it = order_.begin(); it != order_.end();) {
        const ConverterInfo& known = followed_.at(*it).converter;
        const bool present = std::any_of(scanned.begin(), scanned.end(), [&](const ConverterInfo& c) {
            return c.path == known.path && c.interfacePath == known.interfacePath && c.model == known.model;
        });
        if (present) {
            ++it;
            continue;
        }
        Followed& f = followed_.at(*it);
        // A converter whose "added" was never told, because it left before its first read, goes
        // without a "removed".
        if (f.added) event(f, "removed", "removed");
        // Ends the life of `f`, and needs the path that `it` still points to, so it comes before
        // the erase from order_.
        followed_.erase(*it);
        it = order_.erase(it);
    }
    for (const ConverterInfo* c : now) {
        // A new entry starts with all flags false and no answered reading, which is what makes
        // compare() treat its next answer as the first.
        auto [at, isNew] = followed_.try_emplace(c->path);
        Followed& f = at->second;
        if (isNew) order_.push_back(c->path);
        f.converter = *c;
        auto cached = readings.find(c->path);
        const ConverterReading reading =
            cached != readings.end() ? std::move(cached->second) : ReadConverter(access_, *c, files_);
        if (reading.outcome == ReadingOutcome::Gone) continue;  // the next scan says it went
        // Set before any event is made, so that the events of this look carry the new name. A read
        // without an answer keeps the last name.
        if (reading.outcome == ReadingOutcome::Read) f.name = reading.name;
        if (!f.added) {
            f.added = true;
            std::string text = "added";
            nlohmann::json fields = nlohmann::json::object();
            if (reading.outcome == ReadingOutcome::Read) {
                text += " (" + reading.firmware + ", " + reading.inputLabel + ": " + reading.inputText + ")";
                fields["firmware"] = reading.firmware;
                fields["input"] = InputJson(reading);
            }
            // f.answered is still empty at this point, as compare() fills it later, so whether the
            // name is known is taken from the reading itself.
            const bool named = reading.outcome == ReadingOutcome::Read;
            events.push_back(MakeEvent(f.converter, named ? std::optional(f.name) : std::nullopt, "added", text, fields));
        }
        compare(f, reading, events);
    }
    return events;
}

// Works through the outcomes as a chain: Locked, then Silent or CannotOpen, then an answer. look()
// has already skipped Gone, so past the two early returns the reading is a Read one. Leaving a
// state is told before the next one: a converter that was locked and is now silent gives "free",
// then "silent".
void RackWatch::compare(Followed& f, const ConverterReading& now, std::vector<WatchEvent>& events) {
    const bool named = f.answered || now.outcome == ReadingOutcome::Read;
    const auto event = [&](const char* kind, const std::string& text, nlohmann::json fields = {}) {
        events.push_back(MakeEvent(f.converter, named ? std::optional(f.name) : std::nullopt, kind, text, fields));
    };
    if (now.outcome == ReadingOutcome::Locked) {
        if (!f.locked) event("locked", "locked (" + now.error + ")");
        // quiet is left alone: after silent, locked and an answer, the answer gives both "free
        // again" and "answering again".
        f.locked = true;
        return;
    }
    if (f.locked) event("free", "free again");
    f.locked = false;
    if (now.outcome == ReadingOutcome::Silent || now.outcome == ReadingOutcome::CannotOpen) {
        // Once, not at every interval.
        if (!f.quiet)
            event(now.outcome == ReadingOutcome::Silent ? "silent" : "cannot-open",
                  now.outcome == ReadingOutcome::Silent ? "silent (" + now.error + ")" : now.error);
        f.quiet = true;
        return;
    }
    if (f.quiet) event("answering", "answering again");
    f.quiet = false;
    // A copy, because f.answered is overwritten next. The failed outcomes return above without
    // touching it, so after a silent spell the comparison is with the last answer before it, and
    // changes made meanwhile are reported.
    const std::optional<ConverterReading> before = f.answered;
    f.answered = now;
    if (!before) {  // the first answer: what is wrong from the start
        // A signal that is present gives no event here, as "added" or the return from silence has
        // been told already.
        if (!now.input.signal)
            event("signal-lost", "no input signal (" + now.inputLabel + ": " + now.inputText + ")",
                  {{"input", InputJson(now)}});
        if (now.fileError) {
            std::fprintf(stderr, "korventa: cannot read %s: %s\n", now.file->c_str(), now.fileError->c_str());
        } else if (!now.drift.empty()) {
            event("drift", DriftText(now), {{"file", *now.file}, {"differs", DriftJson(now)}});
        }
        return;
    }
    if (before->firmware != now.firmware)
        event("firmware-changed", "firmware changed: " + before->firmware + " -> " + now.firmware,
              {{"from", before->firmware}, {"to", now.firmware}});
    // At most one of the three input events is told per look. A code that changes while there is
    // no signal before and after says nothing.
    if (before->input.signal && !now.input.signal) {
        event("signal-lost", "input signal lost (" + now.inputLabel + ": " + now.inputText + ")",
              {{"input", InputJson(now)}});
    } else if (!before->input.signal && now.input.signal) {
        event("signal-back", "input signal back (" + now.inputLabel + ": " + now.inputText + ")",
              {{"input", InputJson(now)}});
    } else if (now.input.signal && before->input.code != now.input.code) {
        event("input-changed", "input format changed: " + before->inputText + " -> " + now.inputText,
              {{"from", InputJson(*before)}, {"to", InputJson(now)}});
    }
    std::string changes;
    nlohmann::json changed = nlohmann::json::array();
    for (const SettingKey& key : SettingKeys(f.converter.model)) {
        const int was = ShownRow(key, before->record.data());
        const int is = ShownRow(key, now.record.data());
        // Shown rows are compared, not record bytes: a record change that leaves the shown row as
        // it was is no event.
        if (was == is) continue;
        const std::string from = RowText(key, before->record, was), to = RowText(key, now.record, is);
        changes += (changes.empty() ? "" : ", ") + std::string(key.key) + " " + from + " -> " + to;
        changed.push_back({{"key", key.key}, {"from", {{"row", was}, {"text", from}}}, {"to", {{"row", is}, {"text", to}}}});
    }
    // All changed keys of a look go into one event: two changes read "settings changed: a 1 -> 2,
    // b 3 -> 4".
    if (!changed.empty()) event("settings-changed", "settings changed: " + changes, {{"changes", changed}});
    // Drift is told when it differs from the last answer's, or when the file could not be read
    // then. If a key goes from row 2 to row 3 and the file has row 5, "drift" comes again; at row
    // 5 with nothing else differing, "no-drift" comes instead.
    if (now.file && !now.fileError && !(before->file && !before->fileError && SameDrift(*before, now))) {
        if (!now.drift.empty())
            event("drift", DriftText(now), {{"file", *now.file}, {"differs", DriftJson(now)}});
        else if (before->file && !before->fileError && !before->drift.empty())
            event("no-drift", "settings match " + *now.file + " again", {{"file", *now.file}});
    }
}

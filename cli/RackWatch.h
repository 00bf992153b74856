#pragma once
// korventa watch's view of a rack: at each look it scans, reads each converter it follows
// once, and tells what changed since the last look, as events in the scan's order.

#include "cli/RackReading.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <string>
#include <vector>

struct WatchEvent {
    std::string kind;  // "added", "removed", "silent", "answering", "cannot-open", "signal-lost",
                       // "signal-back", "input-changed", "settings-changed", "drift", "no-drift",
                       // "locked", "free",
                       // "firmware-changed"
    std::string who;   // the converter as a line names it: "1 KV4470 /dev/hidraw3 \"Rack A\""
    std::string text;  // what happened, in words
    nlohmann::json fields;  // the event as a JSON object (without its time)
};

class RackWatch {
public:
    // `devices`: the -d DEVs (none: every converter).
    RackWatch(ConverterAccess& access, std::vector<std::string> devices, SettingsFiles files);

    // One look: the events since the last one. `read`: false only scans (a removal notice),
    // so that no converter gets more than one exchange per interval. False in `listed` when
    // the HID devices could not be listed (nothing is then known to have changed).
    std::vector<WatchEvent> look(bool read, bool& listed);

private:
    struct Followed {
        ConverterInfo converter;
        std::optional<ConverterReading> answered;  // the last reading that answered
        std::string name;                          // as last read
        bool quiet = false;  // silent or unopenable, and said so
        bool locked = false;  // in use by another program, and said so
        bool added = false;  // "added" said
    };

    std::vector<const ConverterInfo*> chosen(const std::vector<ConverterInfo>& scanned,
                                             std::map<std::string, ConverterReading>& readings);
    void compare(Followed& f, const ConverterReading& now, std::vector<WatchEvent>& events);

    ConverterAccess& access_;
    std::vector<std::string> devices_;
    SettingsFiles files_;
    std::map<std::string, Followed> followed_;  // by path
    std::vector<std::string> order_;            // paths, in the order first seen
};

// "2027-01-01T21:22:25.123Z"
std::string WatchTime(std::chrono::system_clock::time_point at);

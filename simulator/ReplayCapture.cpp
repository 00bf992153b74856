/*
 * Turns the text of a trace into a Capture in one pass over its lines. Words cuts a line at
 * blanks, small checkers judge the pieces, and the first malformed line ends the reading with its
 * number in the error. ReadCapture keeps track of which devices are plugged and asked, which
 * device a path stands for now, and which OUT report last reached a device; this state decides
 * where each report, arrival and departure is filed.
 */
#include "simulator/ReplayCapture.h"

#include <algorithm>
#include <map>
#include <utility>

namespace sim {

namespace {

// A HID report is at most 4096 bytes long, report ID included (what a hidraw node passes).
constexpr size_t kReportBytesMax = 4096;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The words of a line, one after the other, split at blanks.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}
    // The words are views into the caller's text, which must outlive them. The blank that ends a
    // word stays in rest_, and tail() counts on it.
    std::optional<std::string_view> next() {
        const size_t start = rest_.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            rest_ = {};
            return std::nullopt;
        }
        rest_.remove_prefix(start);
        // Without a further blank, find() gives npos, the largest size_t, so the minimum takes all
        // that is left.
        const size_t end = std::min(rest_.find(' '), rest_.size());
        const std::string_view word = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return word;
    }
    // What follows the last word, after its one blank.
    std::string_view tail() const { return rest_.empty() ? rest_ : rest_.substr(1); }

private:
    std::string_view rest_;
};

// Takes "12" and "12.034"; refuses ".5", "12." and "1.2.3", whose fraction "2.3" is not all
// digits.
bool IsTime(std::string_view word) {
    const size_t dot = word.find('.');
    const std::string_view whole = word.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : word.substr(dot + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return !whole.empty() && digits(whole) && digits(fraction) && (dot == std::string_view::npos || !fraction.empty());
}

// Exactly four digits, so the value cannot overflow 16 bits: "0483" goes 0, 4, 72, 1155. A missing
// word is refused like a malformed one, which lets the caller pass next() straight in.
std::optional<uint16_t> Hex16(std::optional<std::string_view> word) {
    if (!word || word->size() != 4) return std::nullopt;
    uint16_t value = 0;
    for (char c : *word) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = static_cast<uint16_t>(value * 16 + digit);
    }
    return value;
}

// "why" for the line's bytes, or empty when they read.
std::string ReadBytes(Words& words, std::vector<uint8_t>& bytes) {
    while (const auto word = words.next()) {
        if (word->size() != 2 || HexDigit((*word)[0]) < 0 || HexDigit((*word)[1]) < 0)
            return "'" + std::string(word->substr(0, 8)) + "' is no byte in hex";
        // Tested before the byte is added: the 4096th byte is still taken, the 4097th refused.
        if (bytes.size() == kReportBytesMax) return "a report of more than 4096 bytes";
        bytes.push_back(static_cast<uint8_t>(HexDigit((*word)[0]) * 16 + HexDigit((*word)[1])));
    }
    return bytes.empty() ? "a report without bytes" : "";
}

}  // namespace

std::optional<Capture> ReadCapture(std::string_view text, std::string& error) {
    Capture capture;
    std::vector<bool> asked;    // per device: an OUT report came, so its IN reports are answers
    std::vector<bool> plugged;  // per device: between its DEV line and its GONE line
    std::map<std::string, size_t, std::less<>> lastAt;  // path -> the last device named there
    // The exchange the next DEV or GONE line belongs to: the last OUT that reached a device.
    std::optional<std::pair<size_t, size_t>> anchor;
    // Files an event under the exchange of the last OUT report, which may be another device's, or
    // under atStart while there is none. The anchor holds indices, not pointers, because push_back
    // may move devices and exchanges.
    const auto happen = [&](DeviceEvent event) {
        if (anchor)
            capture.devices[anchor->first].exchanges[anchor->second].then.push_back(event);
        else
            capture.atStart.push_back(event);
    };
    size_t number = 0;
    while (!text.empty()) {
        ++number;
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The last line may end without a newline; end + 1 would then lie past the text, which
        // remove_prefix does not allow.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Only a '#' in the very first column makes a comment; after a blank it is read as the
        // time and refused.
        if (line.find_first_not_of(' ') == std::string_view::npos || line.front() == '#') continue;
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        Words words(line);
        const auto time = words.next();
        // There is a first word to look at, as blank lines were passed over above.
        if (!IsTime(*time)) return fail("no time in seconds at the start");
        const auto kind = words.next();
        const auto path = words.next();
        if (!kind || !path) return fail("no direction and device path after the time");
        const auto named = lastAt.find(*path);
        if (*kind == "DEV") {
            const auto vid = Hex16(words.next());
            const auto pid = Hex16(words.next());
            const auto version = Hex16(words.next());
            if (!vid || !pid || !version) return fail("a device without its vendor, product and version (4 hex digits each)");
            // Comes after the checks, so a repeated DEV line must be well formed even though it
            // adds nothing.
            if (named != lastAt.end() && plugged[named->second]) continue;
            CapturedDevice device;
            device.info.path = *path;
            device.info.vendorId = *vid;
            device.info.productId = *pid;
            device.info.versionNumber = *version;
            // The interface path is the whole rest of the line, blanks included; without one the
            // device path stands in.
            device.info.interfacePath = words.tail().empty() ? std::string(*path) : std::string(words.tail());
            capture.devices.push_back(std::move(device));
            asked.push_back(false);
            plugged.push_back(true);
            // From here on the path means the new device. An earlier one under the same path keeps
            // its index, its exchanges and its events.
            lastAt.insert_or_assign(std::string(*path), capture.devices.size() - 1);
            happen({true, capture.devices.size() - 1});
            continue;
        }
        if (*kind == "GONE") {
            if (words.next()) return fail("more than a device path after GONE");
            if (named == lastAt.end()) return fail("GONE of " + std::string(*path) + ", which no DEV line before it names");
            if (!plugged[named->second]) return fail("GONE of " + std::string(*path) + " again, without a DEV line between");
            plugged[named->second] = false;
            happen({false, named->second});
            continue;
        }
        if (*kind != "OUT" && *kind != "IN") return fail("'" + std::string(kind->substr(0, 8)) + "' is no direction (OUT, IN, DEV, GONE)");
        if (named == lastAt.end()) return fail("a report of " + std::string(*path) + ", which no DEV line before it names");
        // A word after the path says what became of the report (see ReportTrace).
        Words marked = words;
        // Read from a copy, so that when the word is no mark, the bytes are still read from the
        // first one. A mark on the wrong direction, such as "late" after IN, is not recognised and
        // fails as a byte.
        const auto mark = marked.next();
        bool exchange = *kind == "OUT";  // a report that reached the device
        bool answer = *kind == "IN";     // a report the program read
        if (mark && (*mark == "failed" || *mark == "timed-out") && *kind == "OUT") {
            exchange = false;
            words = marked;
        } else if (mark && *mark == "late" && *kind == "OUT") {
            words = marked;
        } else if (mark && *mark == "dropped" && *kind == "IN") {
            answer = false;
            words = marked;
        }
        std::vector<uint8_t> bytes;
        // The bytes are checked before it is known whether the report counts, so a malformed
        // report is refused even when marked "failed".
        if (const std::string why = ReadBytes(words, bytes); !why.empty()) return fail(why);
        const size_t index = named->second;
        CapturedDevice& device = capture.devices[index];
        if (*kind == "OUT") {
            // A report passed over here leaves the anchor and the open exchange as they were:
            // after OUT a, OUT b failed, IN c, the answer c belongs to a.
            if (!exchange || !plugged[index]) continue;
            device.exchanges.push_back({std::move(bytes), {}, {}});
            asked[index] = true;
            anchor = {index, device.exchanges.size() - 1};
        } else {
            // An IN report read before the device went may be traced after its GONE line.
            device.longestIn = std::max(device.longestIn.value_or(0), static_cast<int>(bytes.size()));
            // back() needs an exchange to be there; asked is set only once one has been added.
            if (answer && asked[index]) device.exchanges.back().in.push_back(std::move(bytes));
        }
    }
    // Reached by a text that is empty or holds only blank lines and comments, hence an error
    // without a line number.
    if (capture.devices.empty()) {
        error = "no device in the capture (no DEV line)";
        return std::nullopt;
    }
    return capture;
}

}  // namespace sim

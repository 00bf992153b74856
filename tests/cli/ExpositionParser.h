/*
 * Turns a metrics text into a map of families and samples, so that a test can first check `error`
 * and then look numbers up with `value`. ParseExposition goes through the text line by line, and
 * what ties the lines together is the name on the last TYPE line, which each sample after it has
 * to carry. The first failure is kept and ends the reading after its line. What was read up to
 * then stays in `families`, so the families mean something only while `error` is empty.
 */
#pragma once
// A strict reader of the Prometheus text exposition format, as a scraper reads it: families
// with their HELP and TYPE, samples with their labels unescaped. Anything the format does not
// allow is a failure with the line it was found in.

#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

struct ExpositionSample {
    std::string name;
    std::map<std::string, std::string> labels;
    double value = 0;
};

struct ExpositionFamily {
    std::string help;
    std::string type;
    std::vector<ExpositionSample> samples;
};

struct Exposition {
    std::map<std::string, ExpositionFamily> families;
    std::string error;  // empty when the text is well-formed

    // The value of `name` whose labels include `labels`; nullopt when there is none.
    std::optional<double> value(const std::string& name, const std::map<std::string, std::string>& labels = {}) const {
        // The family name has to match exactly, while the labels need only be a subset of the
        // sample's. With no labels given, the first sample of the family in text order is
        // returned.
        const auto family = families.find(name);
        if (family == families.end()) return std::nullopt;
        for (const ExpositionSample& s : family->second.samples) {
            bool all = true;
            for (const auto& [key, wanted] : labels) {
                const auto at = s.labels.find(key);
                all = all && at != s.labels.end() && at->second == wanted;
            }
            if (all) return s.value;
        }
        return std::nullopt;
    }
};

// Serves for family, sample and label names alike. The casts matter because isdigit and isalnum
// are undefined for a negative char, which a byte above 0x7F can be.
inline bool IsMetricName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != ':') return false;
    return true;
}

inline Exposition ParseExposition(const std::string& text) {
    Exposition out;
    // Set before the loop, so a text without its last line feed yields this error and no families.
    // An empty text passes as well-formed.
    if (!text.empty() && text.back() != '\n') out.error = "the text does not end with a line feed";
    std::istringstream lines(text);
    std::string family;  // the family of the last TYPE line
    int number = 0;
    // Records the first failure and returns to the caller. The rest of the line is still worked
    // through, so code after a call must stay within the line's bounds.
    const auto fail = [&](const std::string& why, const std::string& line) {
        if (out.error.empty()) out.error = "line " + std::to_string(number) + ": " + why + ": " + line;
    };
    for (std::string line; std::getline(lines, line) && out.error.empty();) {
        ++number;
        if (line.rfind("# HELP ", 0) == 0 || line.rfind("# TYPE ", 0) == 0) {
            const bool help = line[2] == 'H';
            const std::string rest = line.substr(7);
            // Without a blank the whole rest is the name and the value is empty: "# TYPE x" then
            // fails as an unknown type.
            const size_t blank = rest.find(' ');
            const std::string name = rest.substr(0, blank);
            const std::string value = blank == std::string::npos ? "" : rest.substr(blank + 1);
            if (!IsMetricName(name)) fail("bad metric name", line);
            // Creates the family at its first mention, so HELP and TYPE may come in either order.
            ExpositionFamily& f = out.families[name];
            if (help) {
                if (!f.help.empty() || !f.samples.empty()) fail("a second HELP or HELP after samples", line);
                std::string unescaped;
                for (size_t i = 0; i < value.size(); ++i) {
                    if (value[i] != '\\') {
                        unescaped += value[i];
                    } else if (i + 1 < value.size() && (value[i + 1] == '\\' || value[i + 1] == 'n')) {
                        // The increment consumes the second character of the escape, so the two
                        // characters \n become one line feed.
                        unescaped += value[++i] == 'n' ? '\n' : '\\';
                    } else {
                        fail("bad escape in HELP", line);
                    }
                }
                f.help = unescaped;
            } else {
                if (!f.type.empty() || !f.samples.empty()) fail("a second TYPE or TYPE after samples", line);
                // Histograms and summaries are refused; their suffixed sample names would not pass
                // the exact name check below either.
                if (value != "gauge" && value != "counter" && value != "untyped") fail("unknown type", line);
                f.type = value;
                family = name;
            }
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        ExpositionSample sample;
        size_t at = 0;
        while (at < line.size() && line[at] != '{' && line[at] != ' ') ++at;
        sample.name = line.substr(0, at);
        if (!IsMetricName(sample.name)) fail("bad sample name", line);
        // `family` is empty until a TYPE line is met, so a sample before the first one fails here
        // too.
        if (sample.name != family) fail("a sample outside its family's TYPE", line);
        if (at < line.size() && line[at] == '{') {
            ++at;
            while (at < line.size() && line[at] != '}') {
                const size_t equals = line.find('=', at);
                if (equals == std::string::npos || equals + 1 >= line.size() || line[equals + 1] != '"') {
                    fail("bad label", line);
                    break;
                }
                const std::string key = line.substr(at, equals - at);
                if (!IsMetricName(key)) fail("bad label name", line);
                std::string value;
                // Steps over the equals sign and the opening quote.
                at = equals + 2;
                for (; at < line.size() && line[at] != '"'; ++at) {
                    if (line[at] != '\\') {
                        value += line[at];
                        continue;
                    }
                    // A backslash that ends the line gives '\0', which is reported as a bad
                    // escape.
                    const char next = at + 1 < line.size() ? line[++at] : '\0';
                    if (next == '\\' || next == '"')
                        value += next;
                    else if (next == 'n')
                        value += '\n';
                    else
                        fail("bad escape in a label value", line);
                }
                if (at >= line.size()) {
                    fail("label value without its closing quote", line);
                    break;
                }
                ++at;  // the closing quote
                if (!sample.labels.emplace(key, value).second) fail("a label twice", line);
                // The comma is taken after a label, so one just before the closing brace is
                // accepted.
                if (at < line.size() && line[at] == ',') ++at;
            }
            if (at >= line.size()) {
                fail("labels without their closing brace", line);
                continue;
            }
            ++at;
        }
        if (at >= line.size() || line[at] != ' ') {
            fail("no value", line);
            continue;
        }
        const std::string value = line.substr(at + 1);
        char* end = nullptr;
        sample.value = std::strtod(value.c_str(), &end);
        // The number has to fill the rest of the line: "1 1700" fails, because strtod stops at the
        // blank.
        if (value.empty() || *end != '\0') fail("bad value", line);
        out.families[family].samples.push_back(sample);
    }
    return out;
}

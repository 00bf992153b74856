/*
 * Appends metric families and samples to one growing text in the order of the calls, so a family
 * has to be started before its samples. Label values and help texts are escaped on the way in;
 * metric and label names are written as given and must already be valid.
 */
#include "cli/PrometheusText.h"

#include <charconv>
#include <cmath>

void PrometheusText::family(std::string_view name, std::string_view type, std::string_view help) {
    text_ += "# HELP ";
    text_ += name;
    text_ += ' ';
    text_ += EscapeHelp(help);
    text_ += "\n# TYPE ";
    text_ += name;
    text_ += ' ';
    text_ += type;
    text_ += '\n';
}

void PrometheusText::sample(std::string_view name, const PrometheusLabels& labels, double value) {
    text_ += name;
    // Without labels the braces are left out too: "name 5".
    if (!labels.empty()) {
        text_ += '{';
        for (size_t i = 0; i < labels.size(); ++i) {
            if (i) text_ += ',';
            text_ += labels[i].first;
            text_ += "=\"";
            text_ += EscapeLabelValue(labels[i].second);
            text_ += '"';
        }
        text_ += '}';
    }
    text_ += ' ';
    text_ += Value(value);
    text_ += '\n';
}

std::string PrometheusText::EscapeLabelValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

// Double quotes stay as they are, since a help text is not quoted.
std::string PrometheusText::EscapeHelp(std::string_view help) {
    std::string out;
    for (const char c : help) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string PrometheusText::Value(double value) {
    // These are handled first because std::to_chars would write "nan" and "inf", not the format's
    // spellings.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The shortest form of a double fits in 32 characters, so the error code is not consulted. No
    // terminating null is written, hence the end pointer.
    return std::string(buffer, result.ptr);
}

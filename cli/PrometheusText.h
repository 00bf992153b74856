#pragma once
// The Prometheus text exposition format (version 0.0.4): metric families with their HELP and
// TYPE lines, samples with labels, label values and help texts escaped as the format asks.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using PrometheusLabels = std::vector<std::pair<std::string, std::string>>;  // name, value (UTF-8)

class PrometheusText {
public:
    // Starts a family: "# HELP name help" and "# TYPE name type" ("gauge", "counter").
    void family(std::string_view name, std::string_view type, std::string_view help);
    // One sample of the family last started.
    void sample(std::string_view name, const PrometheusLabels& labels, double value);
    void sample(std::string_view name, double value) { sample(name, {}, value); }

    const std::string& text() const { return text_; }

    // A label value between its quotes: backslash, double quote and line feed as \\, \" and \n.
    static std::string EscapeLabelValue(std::string_view value);
    // A help text: backslash and line feed as \\ and \n.
    static std::string EscapeHelp(std::string_view help);
    // A sample value: the shortest text that reads back as the same double; NaN, +Inf, -Inf.
    static std::string Value(double value);

private:
    std::string text_;
};

/*
 * Registers the command-line options of the three rack-watching commands on their subcommand, with
 * CLI11 storing each value in the shared Options. A validator turns bad text away during parsing,
 * so the commands get numbers already in range.
 */
#include "cli/MonitoringOptions.h"

#include <cstdlib>

void AddMonitoringOptions(CLI::App& sub, const std::string& command, Options& options) {
    if (command != "monitor" && command != "metrics" && command != "watch") return;
    // One value per --file: without this, a vector option would also swallow the words after it.
    sub.add_option("--file", options.files, "Settings file the converters of its model must match")
        ->allow_extra_args(false)
        ->type_name("SETTINGS");
    if (command == "monitor") {
        // CLI11 takes an empty result as accepted and other text as the error. At most four digits
        // reach std::stoi, so it cannot throw: "0012" passes, "1001" is refused.
        const CLI::Validator count(
            [](std::string& text) -> std::string {
                const bool digits = !text.empty() && text.size() <= 4 &&
                                    text.find_first_not_of("0123456789") == std::string::npos;
                return digits && std::stoi(text) <= 1000 ? "" : "a number from 0 to 1000, not '" + text + "'";
            },
            "", "count");
        sub.add_option("--expect-count", options.expectCount, "Converters the rack holds (fewer: CRITICAL)")
            ->check(count)
            ->type_name("N");
    } else if (command == "metrics") {
        sub.add_option("--textfile", options.textfileDir, "Write DIR/korventa.prom whole, for node_exporter")
            ->type_name("DIR");
    } else {
        const CLI::Validator seconds(
            [](std::string& text) -> std::string {
                char* end = nullptr;
                const double value = std::strtod(text.c_str(), &end);
                // The end check refuses "5s", and the range refuses "inf" and also "nan", which
                // fails every comparison.
                return !text.empty() && *end == '\0' && value >= 0.05 && value <= 86400
                           ? ""
                           : "seconds from 0.05 to 86400, not '" + text + "'";
            },
            "", "seconds");
        sub.add_option("--interval", options.interval, "Seconds between two reads of each converter (default 5)")
            ->check(seconds)
            ->type_name("S");
    }
}

#include "cli/MonitoringOptions.h"



void AddMonitoringOptions(CLI::App& sub, const std::string& command, Options& options) {
    if (command != "monitor" && command != "metrics") return;
    sub.add_option("--file", options.files,
                   "Settings file to compare the converters of its model with (one per model, any number)")
        ->allow_extra_args(false)
        ->type_name("SETTINGS");
    if (command == "monitor") {
        sub.add_option("--expect-count", options.expectCount,
                       "How many converters the rack holds: fewer is CRITICAL, more is WARNING")
            ->check(CLI::Range(0, 1000))
            ->type_name("N");
    } else {
        sub.add_option("--textfile", options.textfileDir,
                       "Write DIR/korventa.prom whole (for node_exporter's textfile collector) instead of stdout")
            ->type_name("DIR");
    }
}

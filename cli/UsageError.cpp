/*
 * Prints the error to standard error in every mode, adds a status line or a JSON document on
 * standard output where the command and the json flag call for it, and returns the matching
 * status.
 */
#include "cli/UsageError.h"

#include "cli/ExitStatus.h"
#include "cli/MonitorStatus.h"

#include <nlohmann/json.hpp>

#include <cstdio>

int ReportUsageError(const std::string& command, bool json, const std::string& error) {
    std::fprintf(stderr, "korventa: %s\n", error.c_str());
    // monitor's are UNKNOWN, with its status line: a monitoring system reads 2 as CRITICAL.
    const bool monitor = command == "monitor";
    const int status = static_cast<int>(monitor ? static_cast<ExitStatus>(MonitorState::Unknown) : ExitStatus::Usage);
    if (monitor && !json) {
        // Cut at the first newline, as the status must stay on one line.
        std::printf("KORVENTA UNKNOWN - usage: %s\n", error.substr(0, error.find('\n')).c_str());
        std::fflush(stdout);
    }
    if (json) {
        nlohmann::json document;
        document["command"] = command.empty() ? nlohmann::json() : nlohmann::json(command);
        document["status"] = status;
        document["error"] = error;
        if (monitor) document["state"] = MonitorStateName(MonitorState::Unknown);
        if (command != "keys" && command != "inspect") document["converters"] = nlohmann::json::array();
        // Command-line text may hold invalid UTF-8, on which dump() would throw by default;
        // replace substitutes it.
        std::printf("%s\n", document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        std::fflush(stdout);
    }
    return status;
}

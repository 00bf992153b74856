/*
 * Closes one converter's part of a command: its status and any error go into the JSON entry, the
 * error also becomes a standard error line, and the run keeps the worst status it has seen.
 */
#include "cli/ConverterRun.h"

void ConverterRun::finish(nlohmann::json entry, ExitStatus status, const std::string& error) {
    entry["status"] = static_cast<int>(status);
    if (!error.empty()) {
        entry["error"] = error;
        // ErrorLine reads the number and model from the entry, so this comes before the move into
        // entries_.
        output_.push_back({true, ErrorLine(entry, error)});
    }
    status_ = Worst(status_, status);
    entries_.push_back(std::move(entry));
}

std::string ConverterRun::ErrorLine(const nlohmann::json& entry, const std::string& error) {
    const std::string who = entry.contains("number") ? std::to_string(entry["number"].get<int>()) + " " +
                                                           entry["model"].get<std::string>() + ": "
                                                     : std::string();
    return "korventa: " + who + error;
}

#include "cli/UsageError.h"

#include "cli/ExitStatus.h"

#include <nlohmann/json.hpp>

#include <cstdio>

int ReportUsageError(const std::string& command, bool json, const std::string& error) {
    std::fprintf(stderr, "korventa: %s\n", error.c_str());
    const int status = static_cast<int>(ExitStatus::Usage);
    if (json) {
        nlohmann::json document;
        document["command"] = command.empty() ? nlohmann::json() : nlohmann::json(command);
        document["status"] = status;
        document["error"] = error;
        if (command != "keys" && command != "inspect") document["converters"] = nlohmann::json::array();
        std::printf("%s\n", document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        std::fflush(stdout);
    }
    return status;
}

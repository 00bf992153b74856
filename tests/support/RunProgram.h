#pragma once
// Runs a program as its own process and collects its exit status and output, for the tests
// of the programs' command lines and start-up.

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
    int status = -1;  // exit status; 128 + N when ended by signal N
    std::string out;  // standard output
    std::string err;  // standard error
};

// `environment`: variables to set (a value) or to remove (nullopt), over this process's
// own. A program still running after ten seconds is killed.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::optional<std::string>>>& environment);

// RunProgram() without a display: DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed,
// then `environment` applied.
ProgramRun RunWithoutDisplay(const std::string& program, const std::vector<std::string>& arguments,
                             std::vector<std::pair<std::string, std::optional<std::string>>> environment = {});

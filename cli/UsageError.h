#pragma once
// A mistake on the command line, said as every other error of korventa is: one line on
// standard error and, with --json, the one JSON document on standard output (status 2; for
// monitor 3, UNKNOWN, with its status line on standard output).

#include <string>

// `command` is the command named, or empty when none was. Returns the exit status.
int ReportUsageError(const std::string& command, bool json, const std::string& error);

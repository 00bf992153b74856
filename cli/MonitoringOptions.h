#pragma once
// The options of the commands a monitoring system runs (monitor, metrics).

#include "cli/Options.h"

#include <CLI/CLI.hpp>

#include <string>

// Adds the options of `command` to its subcommand; nothing for the other commands.
void AddMonitoringOptions(CLI::App& sub, const std::string& command, Options& options);

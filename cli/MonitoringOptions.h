#pragma once
// The options of the commands that watch a rack (monitor, metrics, watch).

#include "cli/Options.h"

#include <CLI/CLI.hpp>

#include <string>

// Adds the options of `command` to its subcommand; nothing for the other commands.
void AddMonitoringOptions(CLI::App& sub, const std::string& command, Options& options);

#pragma once
// The options of the commands that watch a rack (monitor, metrics, watch).

#include "cli/Options.h"

#include <CLI/CLI.hpp>

#include <string>

// monitor and watch look at every converter unless -d names some.
inline bool WatchesRack(const std::string& command) { return command == "monitor" || command == "watch"; }

// Adds the options of `command` to its subcommand; nothing for the other commands.
void AddMonitoringOptions(CLI::App& sub, const std::string& command, Options& options);

#pragma once
// korventa's command line: the commands, their options and words, --help, --version and the
// simulation arguments the control panel also takes.

#include "cli/Options.h"

#include <optional>
#include <string>
#include <vector>

struct ParsedCommandLine {
    std::optional<Options> options;  // set when a command is to run
    int exitStatus = 0;              // otherwise: 0 after --help or --version, 2 for a usage error
};

// `args` are the arguments after the program name. Help, version and errors are printed
// (help and version to stdout, errors to stderr).
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

#pragma once
// The command-line options that both windowed programs share, read with QCommandLineParser
// before the application object exists: -h/--help, --version, --simulate[=DEVICES],
// --sim-log FILE, --trace FILE, --replay FILE, Qt's own options (which pass), and the words that are no option. An
// unknown option, a missing value or a value where none belongs is an error. Arguments
// are kept as the bytes they are (a file name need not be UTF-8).

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ProgramOptions {
    bool help = false;
    bool version = false;
    // "--simulate" and "--simulate=DEVICES" in their order, for the simulator's own parser;
    // empty when none was given.
    std::vector<std::string> simulationArguments;
    bool simulate = false;
    bool simLog = false;
    std::string traceFile;   // --trace FILE, or --sim-log FILE (its other name in a simulated run)
    std::string replayFile;  // --replay FILE
    std::string simStateDir;  // --sim-state DIR, where the program takes it
    // The words that are no option and no option's value, in order.
    std::vector<std::string> words;
    // The word right after a bare "--simulate", if any: "--simulate kv4470" meant
    // "--simulate=kv4470".
    std::optional<std::string> wordAfterSimulate;
};

// `arguments` are those after the program name. nullopt with `error` set when the command
// line is malformed: an unknown option, a missing value, "--simulate=" without devices,
// "--sim-log" without "--simulate" or "--replay", "--sim-log" with "--trace", "--replay" with
// "--simulate".
// `withSimState`: the program also takes "--sim-state DIR" (with "--simulate").
std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& arguments, std::string& error,
                                                  bool withSimState = false);

// "PROGRAM VERSION\n".
std::string VersionLine(const std::string& program);

}  // namespace platform

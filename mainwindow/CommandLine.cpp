/*
 * Reads the control panel's arguments in two passes. platform::ParseProgramOptions sorts them
 * first, then sim::ParseSimulationArguments reads the simulation arguments collected by that pass.
 * A failure in either pass, or a stray word between them, gives nullopt, and both passes get the
 * caller's error string to fill.
 */
#include "mainwindow/CommandLine.h"

#include "platform/ProgramOptions.h"

namespace {

// Whether `word` reads as a --simulate device list.
bool IsDeviceList(const std::string& word) {
    // The trial's reason is dropped, so a word that is no device list leaves the caller's error as
    // it was.
    std::string ignored;
    return sim::ParseSimulationArguments({"--simulate=" + word}, ignored).has_value();
}

}  // namespace

std::optional<ControlPanelOptions> ParseControlPanelArguments(const std::vector<std::string>& args, std::string& error) {
    const auto outer = platform::ParseProgramOptions(args, error, true);
    if (!outer) return std::nullopt;
    ControlPanelOptions options;
    options.help = outer->help;
    options.version = outer->version;
    // Help or version being set does not end the parse: a stray word still refuses the whole
    // command line.
    if (!outer->words.empty()) {
        const std::string& word = outer->words.front();
        error = "unexpected argument '" + word + "'";
        // The hint appears only if the refused word directly followed --simulate and would parse
        // after '='.
        if (outer->wordAfterSimulate == word && IsDeviceList(word))
            error += " (devices follow --simulate after '=': --simulate=" + word + ")";
        return std::nullopt;
    }
    std::vector<std::string> simulationArguments = outer->simulationArguments;
    // The directory arrives in a field of its own, so it goes back in as two arguments for the
    // simulation parser.
    if (!outer->simStateDir.empty()) simulationArguments.insert(simulationArguments.end(), {"--sim-state", outer->simStateDir});
    auto simulation = sim::ParseSimulationArguments(simulationArguments, error);
    if (!simulation) return std::nullopt;
    options.simulation = *simulation;
    options.traceFile = outer->traceFile;
    options.replayFile = outer->replayFile;
    return options;
}

std::string ControlPanelUsage(const std::string& program) {
    return "Usage: " + program + " [--simulate[=DEVICES] [--sim-state DIR] | --replay FILE] [--trace FILE]\n"
           "KORVENTA USB Control: lists the KORVENTA converters on USB and changes their settings.\n"
           "\n"
           "  -h, --help            Show this text and end.\n"
           "  --version             Show the version and end.\n" +
           sim::SimulationHelp() +
           "  --sim-state DIR       Keep each simulated converter's settings, name, custom\n"
           "                        slots and input format in DIR between runs (as korventa\n"
           "                        does); its converters are then locked against korventa\n"
           "                        and another panel on the same DIR, as real ones are.\n";
}

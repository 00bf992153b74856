#include "mainwindow/CommandLine.h"

std::optional<ControlPanelOptions> ParseControlPanelArguments(const std::vector<std::string>& args, std::string& error) {
    ControlPanelOptions options;
    for (const auto& arg : args)
        if (arg == "--help" || arg == "-h") options.help = true;
    auto simulation = sim::ParseSimulationArguments(args, error);
    if (!simulation) return std::nullopt;
    options.simulation = *simulation;
    return options;
}

std::string ControlPanelUsage(const std::string& program) {
    return "Usage: " + program + " [--simulate[=DEVICES]] [--sim-log FILE]\n"
           "KORVENTA USB Control: lists the KORVENTA converters on USB and changes their settings.\n"
           "\n"
           "  -h, --help            Show this text and end.\n" +
           sim::SimulationHelp();
}

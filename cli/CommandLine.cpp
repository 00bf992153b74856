#include "cli/CommandLine.h"

#include "cli/ExitStatus.h"
#include "platform/Version.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>

namespace {

// The simulation arguments, parsed by the simulator's own reader exactly as the control panel
// reads them, are taken out before the rest goes to CLI11 (which would otherwise read the
// command after a bare --simulate as its value). A "--" ends the options.
std::vector<std::string> TakeSimulationArguments(const std::vector<std::string>& args,
                                                 std::vector<std::string>& simulation) {
    std::vector<std::string> rest;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") optionsEnded = true;
        const bool simulate = arg == "--simulate" || arg.rfind("--simulate=", 0) == 0 || arg.rfind("--sim-log=", 0) == 0;
        if (!optionsEnded && simulate) {
            simulation.push_back(arg);
        } else if (!optionsEnded && arg == "--sim-log") {
            simulation.push_back(arg);
            if (i + 1 < args.size()) simulation.push_back(args[++i]);
        } else {
            rest.push_back(arg);
        }
    }
    return rest;
}

struct Command {
    const char* name;
    const char* description;
    bool devices;     // -d DEV
    bool all;         // --all
    const char* words;  // name of the positional words, or null
    int minWords;
    int maxWords;       // -1: any number
    const char* wordsHelp;
};

constexpr Command kCommands[] = {
    {"list", "List the converters: number, model, path, firmware, name, whether it answers.", false, false, nullptr, 0,
     0, nullptr},
    {"status", "Show the status page's read-outs of a converter.", true, false, nullptr, 0, 0, nullptr},
    {"get", "Show the settings of a converter, all or the KEYs given.", true, false, "KEY", 0, -1,
     "Settings to show (korventa keys MODEL lists them)"},
    {"set", "Change settings, each sent as the panel sends it in Auto Apply, then read back.", true, true,
     "KEY=VALUE", 1, -1, "VALUE is a list text (any letter case) or its row number"},
    {"keys", "List the setting keys of a model and their values.", false, false, "MODEL", 1, 1,
     "KV4470, KV6581 or KV6580"},
    {"name", "Give a converter a custom name (at most 16 characters of Windows-1252, no '#').", true, false, "TEXT", 1,
     1, "The name; an empty text clears it"},
    {"save", "Save a converter's settings in a settings file, as the panel's Save Settings does.", true, false, "FILE",
     1, 1, "The settings file"},
    {"load", "Load a settings file into converters and apply it, as the panel's Load Settings does.", true, true,
     "FILE", 1, 1, "The settings file"},
    {"check", "Compare converters' settings with a settings file and list the keys that differ.", true, true, "FILE",
     1, 1, "The settings file"},
    {"custom", "Keep a converter's current settings as its custom setting 1 or 2 (Save to Custom).", true, false,
     "SLOT", 1, 1, "1 or 2"},
    {"defaults", "Restore a converter's default settings (Load Defaults).", true, false, nullptr, 0, 0, nullptr},
    {"versions", "Show a converter's MCU and FPGA firmware versions.", true, false, nullptr, 0, 0, nullptr},
    {"upgrade", "Write a firmware package into a converter, step by step as the upgrade tool does.", true, false,
     "PACKAGE", 1, 1, "The firmware package (.fpk)"},
    {"inspect", "Show what a firmware package holds and whether an upgrade would accept it.", false, false,
     "PACKAGE", 1, 1, "The firmware package (.fpk)"},
};

const char* const kExitStatusHelp =
    "\nExit status: 0 done; 1 check found settings that differ; 2 usage error;\n"
    "3 no such converter; 4 converter cannot be opened; 5 converter does not answer;\n"
    "6 converter refuses settings (DIP switches); 7 file error; 8 package refused;\n"
    "9 upgrade step failed; 10 converter gone during the upgrade; 11 upgrade stopped\n"
    "(Ctrl-C twice). The worst status wins.\n";

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    std::vector<std::string> simulationArgs;
    std::vector<std::string> rest = TakeSimulationArguments(args, simulationArgs);
    std::string error;
    auto simulation = sim::ParseSimulationArguments(simulationArgs, error);
    if (!simulation) {
        std::fprintf(stderr, "korventa: %s\n", error.c_str());
        parsed.exitStatus = static_cast<int>(ExitStatus::Usage);
        return parsed;
    }

    Options options;
    options.simulation = *simulation;
    CLI::App app{"korventa: configures KORVENTA converters on USB from the command line.", "korventa"};
    app.set_version_flag("--version", std::string("korventa ") + platform::kVersion);
    app.require_subcommand(1, 1);
    app.add_flag("--json", options.json, "Write one JSON document to stdout (also after the command)");
    app.footer(std::string("Simulation (as KORVENTA USB Control takes it):\n") + sim::SimulationHelp() +
               kExitStatusHelp + "Run 'korventa COMMAND --help' for a command's options.");
    for (const Command& command : kCommands) {
        CLI::App* sub = app.add_subcommand(command.name, command.description);
        sub->add_flag("--json", options.json, "Write one JSON document to stdout");
        if (command.devices)
            sub->add_option("-d,--device", options.devices,
                            "Converter: its number in 'list', its path, its model or its custom name")
                ->take_all()
                ->allow_extra_args(false);
        if (command.all)
            sub->add_flag("--all", options.all, "Every converter of the keys' or the file's model");
        if (std::string(command.name) == "list")
            sub->add_flag("--no-query", options.noQuery, "List without opening the converters");
        if (command.words) {
            CLI::Option* words = sub->add_option(command.words, options.words, command.wordsHelp);
            if (command.maxWords >= 0)
                words->expected(command.minWords, command.maxWords);
            else
                words->expected(command.minWords, CLI::detail::expected_max_vector_size);
            if (command.minWords > 0) words->required();
        }
        sub->callback([&options, name = command.name] { options.command = name; });
    }
    try {
        std::reverse(rest.begin(), rest.end());  // CLI11 takes the arguments in reverse order
        app.parse(rest);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        parsed.exitStatus = e.get_exit_code() == 0 ? 0 : static_cast<int>(ExitStatus::Usage);
        return parsed;
    }
    if (options.all && !options.devices.empty()) {
        std::fprintf(stderr, "korventa: give either -d or --all, not both\n");
        parsed.exitStatus = static_cast<int>(ExitStatus::Usage);
        return parsed;
    }
    parsed.options = std::move(options);
    return parsed;
}

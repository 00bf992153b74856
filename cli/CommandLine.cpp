/*
 * Turns the argument list into Options, or into printed text and an exit status. The simulation,
 * trace and replay arguments are taken out first, then the command word is looked up in a constant
 * table, and a CLI11 parser is built from the matching row and run on what is left. The table also
 * feeds the help text, the list of commands in errors and the spelling hints, so a row there is
 * what makes a command known here. Mistakes found before, during and after the CLI11 run end in
 * the same usage-error path, and the options are handed over as the last step.
 */
#include "cli/CommandLine.h"

#include "cli/ClosestWord.h"
#include "cli/ExitStatus.h"
#include "cli/UsageError.h"
#include "cli/MonitoringOptions.h"
#include "platform/Version.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

const char* const kSimStateHelp =
    "  --sim-state DIR       Keep each simulated converter's settings, custom name,\n"
    "                        custom slots and input format in DIR (one file per\n"
    "                        converter, by its USB port) from one run to the next;\n"
    "                        converters in DIR are also locked against two korventa\n"
    "                        runs at once.\n";

// The simulation arguments, parsed by the simulator's own reader exactly as the control panel
// reads them, and --trace and --replay, are taken out before the rest goes to CLI11 (which
// would otherwise read the command after a bare --simulate as its value); they may stand
// anywhere before a "--", which ends the options. After a mistake the rest is still taken, so
// that the command can be named in the error.
struct GlobalArguments {
    // Kept in their original spelling and order, with an option and its separate value as two
    // entries, because the simulator's reader does the parsing.
    std::vector<std::string> simulation;
    std::optional<std::string> trace;
    std::optional<std::string> replay;
};

// Sorts the arguments into `global` and the returned rest, which keeps its order. For example
// --simulate get --trace t.txt KEY gives simulation {--simulate}, trace t.txt and rest {get, KEY}.
// `error` receives the first mistake alone, and when --trace or --replay is repeated the last
// value stands.
std::vector<std::string> TakeGlobalArguments(const std::vector<std::string>& args, GlobalArguments& global,
                                             std::string& error) {
    std::vector<std::string> rest;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Set before the tests below, so the "--" itself goes to the rest too and CLI11 still sees
        // where the options end.
        if (!optionsEnded && arg == "--") optionsEnded = true;
        // These forms hold their value in the same argument or have none, so they move over alone.
        // --sim-log and --sim-state without "=" are handled further down, since they bring the
        // next argument along.
        const bool simulate = arg == "--simulate" || arg.rfind("--simulate=", 0) == 0 || arg.rfind("--sim-log=", 0) == 0 ||
                              arg.rfind("--sim-state=", 0) == 0;
        std::optional<std::string>* file = nullptr;
        std::string name;
        for (auto [option, target] : {std::pair{"--trace", &global.trace}, std::pair{"--replay", &global.replay}}) {
            // The "=" is part of the comparison, so a longer option that merely starts with
            // --trace is not taken for it.
            if (arg == option || arg.rfind(std::string(option) + "=", 0) == 0) {
                file = target;
                name = option;
            }
        }
        if (optionsEnded) {
            rest.push_back(arg);
        } else if (simulate) {
            global.simulation.push_back(arg);
        } else if (arg == "--sim-log" || arg == "--sim-state") {
            global.simulation.push_back(arg);
            // With no argument left, the option goes over alone, and the simulator's reader has to
            // judge it.
            if (i + 1 < args.size()) global.simulation.push_back(args[++i]);
        } else if (file) {
            // Longer than the name means the "=" form matched: for --trace=a.txt the name has 7
            // characters and the value starts at 8. Otherwise the next argument is the value,
            // whatever it looks like, and ++i keeps it out of the rest.
            if (arg.size() > name.size()) {
                *file = arg.substr(name.size() + 1);
            } else if (i + 1 < args.size()) {
                *file = args[++i];
            } else if (error.empty()) {
                error = name + " needs a file name";
            }
            // Catches --trace= as well as an empty next argument. An empty name must not get
            // through, because an empty traceFile or replayFile is also what Options holds when
            // the option was not given.
            if (file->has_value() && file->value().empty() && error.empty()) error = name + " needs a file name";
        } else {
            rest.push_back(arg);
        }
    }
    return rest;
}

// One row describes a command to the parser: which shared options it gets and how many positional
// words it takes. Options that belong to a single command are added by name in ParseCommandLine
// instead.
struct Command {
    const char* name;
    const char* description;
    bool devices;     // -d DEV
    bool all;         // --all
    bool jobs;        // -j N: the converters are served side by side
    const char* words;  // name of the positional words, or null
    // Above 0 also makes the words required, so for "set" (1, -1) at least one KEY=VALUE must
    // follow, while "get" (0, -1) runs without a KEY.
    int minWords;
    int maxWords;       // -1: any number
    const char* wordsHelp;
};

// The order here is the order in which the commands are listed in --help and in error messages. It
// also settles ties between spelling hints.
constexpr Command kCommands[] = {
    {"list", "List the converters and whether they answer.", false, false, true, nullptr, 0, 0, nullptr},
    {"status", "Show the status page's read-outs of converters.", true, true, true, nullptr, 0, 0, nullptr},
    {"get", "Show converters' settings, all or the KEYs given.", true, true, true, "KEY", 0, -1,
     "Keys ('korventa keys MODEL')"},
    {"set", "Change settings as the panel does in Auto Apply.", true, true, true, "KEY=VALUE", 1, -1,
     "A list text (any case) or its row"},
    {"keys", "List a model's setting keys and their values.", false, false, false, "MODEL", 1, 1,
     "KV4470, KV6581 or KV6580"},
    {"name", "Give a converter a custom name (16 characters, no '#').", true, false, false, "TEXT", 1, 1,
     "The name; an empty text clears it"},
    {"save", "Save converters' settings in settings files.", true, true, true, "FILE", 1, 1,
     "One per converter: {number} {name} {model} {port}"},
    {"load", "Load a settings file into converters (Load Settings).", true, true, true, "FILE", 1, 1,
     "The settings file"},
    {"check", "List the settings that differ from a settings file.", true, true, true, "FILE", 1, 1,
     "The settings file"},
    {"custom", "Keep the settings as custom setting 1 or 2.", true, false, true, "SLOT", 1, 1, "1 or 2"},
    {"defaults", "Restore the default settings (Load Defaults).", true, false, true, nullptr, 0, 0, nullptr},
    {"versions", "Show a converter's MCU and FPGA firmware versions.", true, false, false, nullptr, 0, 0, nullptr},
    {"upgrade", "Write a firmware package into converters, side by side.", true, true, true, "PACKAGE", 1, 1,
     "The firmware package (.fpk)"},
    {"inspect", "Show what a firmware package holds, if it is accepted.", false, false, false, "PACKAGE", 1, 1,
     "The firmware package (.fpk)"},
    {"monitor", "A monitoring check of the rack: OK, WARNING, CRITICAL or UNKNOWN.", true, true, true, nullptr, 0,
     0, nullptr},
    {"metrics", "The rack's state as Prometheus metrics.", false, false, true, nullptr, 0, 0, nullptr},
    {"watch", "One line per change of the rack, until Ctrl-C.", true, true, false, nullptr, 0, 0, nullptr},
};

const char* const kExitStatusHelp =
    "\nExit status: 0 done; 1 check found settings that differ; 2 usage error;\n"
    "3 no such converter; 4 converter cannot be opened; 5 converter does not answer;\n"
    "6 converter refuses settings (DIP switches); 7 file error; 8 package refused;\n"
    "9 upgrade step failed; 10 converter gone during the upgrade; 11 upgrade stopped\n"
    "(Ctrl-C twice). The worst status wins.\n"
    "monitor: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN (a usage error too).\n";

// The options every command takes, in short; `korventa help simulate` says the rest.
const char* const kGlobalOptionsHelp =
    "\nSimulation, trace and replay (before or after the command):\n"
    "  --simulate[=DEVICES]  simulated converters instead of the USB devices\n"
    "  --replay FILE         the devices of a trace, answering as they did there\n"
    "  --trace FILE          every report in and out written to FILE\n"
    "  --sim-log FILE        the same as --trace FILE, with --simulate or --replay\n"
    "  --sim-state DIR       simulated converters that keep their state in DIR\n"
    "Run 'korventa help simulate' for the simulated devices and their options.\n";

const char* const kCommandFooter =
    "Global options (--simulate, --replay, --trace): 'korventa help simulate'.\n"
    "Exit statuses: 'korventa --help' or 'man korventa'.";

// "help" has no row in the table because it is handled before CLI11 runs. It is added here so that
// it is listed and suggested like the others.
std::vector<const char*> CommandNames() {
    std::vector<const char*> names;
    for (const Command& command : kCommands) names.push_back(command.name);
    names.push_back("help");
    return names;
}

std::string CommandList() {
    std::string text;
    for (const char* name : CommandNames()) text += std::string(text.empty() ? "" : ", ") + name;
    return text;
}

// Looks at the raw arguments, because a usage error may have to be reported before CLI11 has set
// options.json, or when it never does. After "--" the text --json is a word and does not count.
bool AsksForJson(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--json") return true;
    }
    return false;
}

// --help or --version: a text instead of a run.
bool AsksForHelp(std::vector<std::string>::const_iterator begin, std::vector<std::string>::const_iterator end) {
    // Callers pass the range that ends at the command word, so this finds the options of korventa
    // itself. In "get --help" the option comes after the word and is left to the parser of "get".
    return std::any_of(begin, end,
                       [](const std::string& arg) { return arg == "-h" || arg == "--help" || arg == "--version"; });
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    const bool json = AsksForJson(args);
    std::string commandName;
    // Reads commandName when it is called, so errors raised after the lookup below name the
    // command. The result it returns has no options, since these are set at the very end.
    const auto usageError = [&](const std::string& error) {
        parsed.exitStatus = ReportUsageError(commandName, json, error);
        return parsed;
    };
    GlobalArguments global;
    std::string error;
    std::vector<std::string> rest = TakeGlobalArguments(args, global, error);

    // The command is the first word; only the command named is built with its options (each
    // one costs CLI11 an App of its own, a good part of korventa's start-up); the others are
    // built for --help alone, to be listed.
    const auto word = std::find_if(rest.begin(), rest.end(),
                                   [](const std::string& arg) { return arg == "--" || arg.empty() || arg[0] != '-'; });
    // `word` is the end of `rest` when there are options alone, hence the test before it is read.
    // An empty argument or "--" counts as a word but matches no row, so `named` then stays at the
    // end.
    const auto named = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const Command& command) { return word != rest.end() && *word == command.name; });
    if (named != std::end(kCommands)) commandName = named->name;
    // The error from taking out the global arguments waits until here so that it can be reported
    // with the command's name.
    if (!error.empty()) return usageError(error);
    if (word != rest.end() && *word == "help" && !AsksForHelp(rest.begin(), word)) {
        const std::vector<std::string> topic(word + 1, rest.end());
        // Help is turned into the equivalent option and parsed afresh: "help" becomes --help, and
        // "help get" becomes get --help. The second call sees none of the global arguments given
        // to the first.
        if (topic.empty()) return ParseCommandLine({"--help"});
        if (topic.size() == 1 && topic.front() == "simulate") {
            std::printf("Simulation, trace and replay (as KORVENTA USB Control takes them):\n%s%s",
                        sim::SimulationHelp().c_str(), kSimStateHelp);
            return parsed;
        }
        const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                          [&](const Command& c) { return topic.front() == c.name; });
        if (topic.size() == 1 && command != std::end(kCommands)) return ParseCommandLine({topic.front(), "--help"});
        return usageError("no help on '" + topic.front() + "': 'korventa help' takes a command or 'simulate'");
    }
    // With --help or --version ahead of the word, a missing or unknown command is no error here,
    // and CLI11 answers the option. A "--" in the command's place is also passed on to CLI11.
    if (named == std::end(kCommands) && !AsksForHelp(rest.begin(), word)) {
        if (word == rest.end()) return usageError("no command given; the commands are: " + CommandList());
        if (*word != "--") {
            const auto closest = ClosestWord(*word, CommandNames());
            return usageError("unknown command '" + *word + "'" +
                              (closest ? "; did you mean '" + *closest + "'?" : "; the commands are: " + CommandList()));
        }
    }

    auto simulation = sim::ParseSimulationArguments(global.simulation, error);
    if (!simulation) return usageError(error);
    Options options;
    options.simulation = *simulation;
    // These checks cover combinations of options that were parsed apart from each other. They come
    // before the CLI11 run, so such a conflict is reported ahead of a mistake in the command's own
    // options.
    if (global.replay && options.simulation.enabled)
        return usageError("--replay and --simulate exclude each other: the capture names the devices");
    if (!options.simulation.stateDir.empty() && !options.simulation.enabled)
        return usageError("--sim-state keeps the state of simulated converters: give --simulate as well");
    if (!options.simulation.logFile.empty() && global.trace)
        return usageError("--sim-log is another name of --trace: give one of them");
    if (!options.simulation.logFile.empty() && !options.simulation.enabled && !global.replay)
        return usageError("--sim-log is for a simulated run (with --simulate or --replay); "
                          "use --trace FILE on the USB devices");
    options.replayFile = global.replay.value_or("");
    // Both spellings end in traceFile. They cannot both be set, as that was refused above, and
    // logFile is emptied afterwards so that a single field names the trace.
    options.traceFile = global.trace.value_or(options.simulation.logFile);
    options.simulation.logFile.clear();
    CLI::App app{"korventa: configures KORVENTA converters on USB from the command line.", "korventa"};
    app.set_version_flag("--version", std::string("korventa ") + platform::kVersion);
    app.require_subcommand(1, 1);
    app.get_formatter()->column_width(24);  // an 80-column terminal
    // The same options.json is bound here and on the subcommand, which is why the flag works on
    // either side of the command.
    app.add_flag("--json", options.json, "One JSON document on stdout (also after COMMAND)");
    app.footer(std::string(kGlobalOptionsHelp) + kExitStatusHelp + "Run 'korventa COMMAND --help' for a command's options.");
    for (const Command& command : kCommands) {
        // With a known command its row alone is built. Without one all rows are built, which is
        // what makes the general --help list them.
        if (named != std::end(kCommands) && &command != &*named) continue;
        CLI::App* sub = app.add_subcommand(command.name, command.description);
        sub->footer(kCommandFooter);
        if (std::string(command.name) != "metrics")  // its output has a format of its own
            sub->add_flag("--json", options.json,
                          std::string(command.name) == "watch" ? "One JSON object per event, a line each"
                                                               : "One JSON document on stdout");
        // take_all keeps each repeated -d. allow_extra_args(false) limits every -d to one value:
        // in "get -d 1 KEY" the KEY would otherwise be read as a second device.
        if (command.devices)
            sub->add_option("-d,--device", options.devices,
                            "Number in 'list', path, model or custom name")
                ->take_all()
                ->allow_extra_args(false);
        if (command.all)
            sub->add_flag("--all", options.all,
                          WatchesRack(command.name)    ? "Every converter (as without -d)"
                          : command.name == std::string("upgrade") ? "Every converter, and every one in its loader"
                                                               : "Every converter (of the keys' or file's model)");
        if (command.jobs)
            sub->add_option("-j,--jobs", options.jobs, "Serve at most N converters at once")
                ->type_name("N")
                ->check(CLI::PositiveNumber);
        const std::string name = command.name;
        if (name == "list")
            sub->add_flag("--no-query", options.noQuery, "List without opening the converters");
        if (name == "upgrade")
            sub->add_option("--progress", options.progress, "json: one JSON object per event on stderr")
                ->check(CLI::IsMember({"json"}));
        if (name == "load" || name == "check")
            sub->add_option("--model", options.model, "The file's model, KV4470 or KV6581 (for --all)");
        AddMonitoringOptions(*sub, command.name, options);
        if (command.words) {
            CLI::Option* words = sub->add_option(command.words, options.words, command.wordsHelp);
            // A fixed maximum is passed as it is, so "name" takes exactly one word and a text with
            // spaces must be quoted. The -1 of "get" and "set" becomes CLI11's own limit for
            // lists.
            if (command.maxWords >= 0)
                words->expected(command.minWords, command.maxWords);
            else
                words->expected(command.minWords, CLI::detail::expected_max_vector_size);
            if (command.minWords > 0) words->required();
        }
        // Runs during app.parse() when this subcommand was given. `options` is captured by
        // reference and outlives `app`, while the name is copied because the loop variable does
        // not last until then.
        sub->callback([&options, name = command.name] { options.command = name; });
    }
    try {
        std::reverse(rest.begin(), rest.end());  // CLI11 takes the arguments in reverse order
        app.parse(rest);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version as exceptions too, with exit code 0. app.exit()
        // prints their text, and the result keeps no options, so no command is run.
        if (e.get_exit_code() == 0) {  // --help: the text on standard output
            app.exit(e);
            parsed.exitStatus = 0;
            return parsed;
        }
        // Called for its effect on `parsed`, whose exit status it sets. The hint printed next goes
        // to stderr, leaving stdout free of it.
        usageError(e.what());
        std::fprintf(stderr, "Run \"korventa --help\" or \"korventa %s --help\" for more.\n",
                     commandName.empty() ? "COMMAND" : commandName.c_str());
        return parsed;
    }
    // Checked by hand once parsing is done, since -d and --all are each valid alone.
    if (options.all && !options.devices.empty()) return usageError("give either -d or --all, not both");
    // An empty DEV (an unset variable in a script) must not pick the converter without a name.
    if (std::find(options.devices.begin(), options.devices.end(), "") != options.devices.end())
        return usageError("-d was given an empty DEV: name the converter by its number, path, model or custom name");
    // Setting the options last keeps the rule that a result holds options just when every check
    // has passed.
    parsed.options = std::move(options);
    return parsed;
}

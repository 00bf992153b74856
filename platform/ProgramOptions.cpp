/*
 * Turns a program's arguments into a ProgramOptions, or into nullopt with an error text at the
 * first thing that does not fit. The arguments are walked once by hand, to collect the simulator's
 * device lists as written, and copied into a list that QCommandLineParser then parses. The checks
 * on combinations come after that parse, since they need to know which options were set. Text
 * crosses into Qt and back as Latin-1, so file names and words keep their bytes.
 */
#include "platform/ProgramOptions.h"

#include "platform/QtOwnOptions.h"
#include "platform/Version.h"

#include <QCommandLineParser>

namespace platform {

namespace {

// Latin-1 keeps every byte as one character and gives it back unchanged.
QString FromBytes(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
std::string ToBytes(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace

std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& arguments, std::string& error,
                                                  bool withSimState) {
    QCommandLineParser parser;
    // Makes "-trace" mean "--trace"; Qt's default would split it into the short options t, r, a
    // and so on. The loop below accepts "-simulate" to match.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption simulate(QStringLiteral("simulate"));
    const QCommandLineOption simLog(QStringLiteral("sim-log"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption trace(QStringLiteral("trace"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption replay(QStringLiteral("replay"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption simState(QStringLiteral("sim-state"), QString(), QStringLiteral("DIR"));
    parser.addOptions({help, version, simulate, simLog, trace, replay});
    if (withSimState) parser.addOption(simState);
    AddQtOwnOptions(parser);

    ProgramOptions options;
    // QCommandLineParser skips the first element as the program's name, so a filler keeps the
    // first real argument from being lost.
    QStringList list{QStringLiteral("program")};
    bool optionsEnded = false;  // after "--" every argument is a word
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        optionsEnded = optionsEnded || argument == "--";
        // "--simulate=a" gives "--simulate"; without '=' find returns npos and the whole argument
        // is the name.
        const std::string name = optionsEnded ? "" : argument.substr(0, argument.find('='));
        if (name == "--simulate" || name == "-simulate") {
            if (argument.size() == name.size() + 1) {
                error = "--simulate= names no device (--simulate alone gives the default set)";
                return std::nullopt;
            }
            // "-simulate=a" is stored as "--simulate=a", while the parser gets the bare switch,
            // because it rejects a value on an option declared without one. The continue keeps the
            // original argument out of the list.
            if (argument.size() > name.size()) {
                // The parser knows --simulate as a switch; its device list is the simulator's.
                options.simulationArguments.push_back("--simulate" + argument.substr(name.size()));
                list << QStringLiteral("--simulate");
                continue;
            }
            options.simulationArguments.push_back("--simulate");
            // The following word is only noted here; the next round still passes it to the parser.
            // With several bare switches, the last one followed by such a word decides.
            if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) options.wordAfterSimulate = arguments[i + 1];
        }
        list << FromBytes(argument);
    }
    // Unlike process(), parse() reports failure to the caller instead of ending the program.
    if (!parser.parse(list)) {
        error = ToBytes(parser.errorText());
        return std::nullopt;
    }
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    options.simulate = parser.isSet(simulate);
    options.simLog = parser.isSet(simLog);
    // Of a repeated option the last value counts, so only that one is checked for being empty.
    for (const QCommandLineOption* file : {&simLog, &trace, &replay}) {
        if (parser.isSet(*file) && parser.values(*file).back().isEmpty()) {
            error = "--" + ToBytes(file->names().front()) + " needs a file name";
            return std::nullopt;
        }
    }
    if (parser.isSet(replay)) {
        if (options.simulate) {
            error = "--replay and --simulate exclude each other: the capture names the devices";
            return std::nullopt;
        }
        options.replayFile = ToBytes(parser.values(replay).back());
    }
    if (parser.isSet(trace)) options.traceFile = ToBytes(parser.values(trace).back());
    // withSimState is tested first because isSet() warns about an option that was never added to
    // the parser.
    if (withSimState && parser.isSet(simState)) {
        options.simStateDir = ToBytes(parser.values(simState).back());
        if (options.simStateDir.empty() || !options.simulate) {
            error = options.simStateDir.empty() ? "--sim-state needs a directory"
                                                : "--sim-state keeps the state of simulated converters: give --simulate as well";
            return std::nullopt;
        }
    }
    if (options.simLog) {
        // An empty replayFile means that --replay was not given, as an empty name was refused
        // above.
        if (!options.simulate && options.replayFile.empty()) {
            error = "--sim-log needs --simulate: only simulated converters are logged";
            return std::nullopt;
        }
        if (parser.isSet(trace)) {
            error = "--sim-log is another name of --trace: give one of them";
            return std::nullopt;
        }
        options.traceFile = ToBytes(parser.values(simLog).back());
    }
    for (const QString& word : parser.positionalArguments()) options.words.push_back(ToBytes(word));
    return options;
}

std::string VersionLine(const std::string& program) { return program + " " + kVersion + "\n"; }

}  // namespace platform

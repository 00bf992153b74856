// Mistakes on the command line: each one a usage error said on standard error and, with
// --json, in the one JSON document; nothing goes to a converter. And the help texts.

#include "tests/cli/RunKorventa.h"

#include <nlohmann/json.hpp>

#include <sstream>

using nlohmann::json;

namespace {

// Runs each faulty command line with --json and checks the error in both places it is reported:
// standard error and the JSON document. The document's "command" is null where no known command
// was recognised, as with "lst" or no command at all.
TEST(KorventaCommandLine, EveryUsageErrorWritesItsJsonDocumentAndSendsNothing) {
    const std::string log = testing::TempDir() + "/korventa-usage-" + std::to_string(::getpid()) + ".log";
    const struct {
        std::vector<std::string> args;
        std::string error;
        json command;  // as the document names it
    } cases[] = {
        {{"--simulate", "list", "--frobnicate"}, "--frobnicate", "list"},
        {{"--simulate", "status", "stray"}, "stray", "status"},
        {{"--simulate", "lst"}, "unknown command 'lst'; did you mean 'list'?", nullptr},
        {{"--simulate", "frobnicate"}, "unknown command 'frobnicate'; the commands are: list,", nullptr},
        {{"--simulate"}, "no command given", nullptr},
        {{"--simulate", "load"}, "FILE", "load"},
        {{"--simulate", "set"}, "KEY=VALUE", "set"},
        {{"--simulate", "set", "--all", "-d", "1", "overlays=ON"}, "either -d or --all", "set"},
        {{"--simulate=kv9999", "list"}, "kv9999", "list"},
        {{"--simulate", "status", "-d", ""}, "empty DEV", "status"},
        {{"--simulate", "set", "-d", "", "overlays=ON"}, "empty DEV", "set"},
        {{"--simulate", "set", "-d", "1", "overlays=ON", "Overlays=OFF"}, "is given twice", "set"},
        {{"--simulate", "help", "frobnicate"}, "no help on 'frobnicate'", nullptr},
        {{"--simulate", "list", "--trace"}, "--trace needs a file name", "list"},
    };
    for (const auto& c : cases) {
        // The cases share one log name, so frames left by an earlier case would otherwise count
        // against this one.
        std::filesystem::remove(log);
        std::vector<std::string> args = {"--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Goes in right after --simulate, giving "--json --simulate --sim-log LOG list --trace".
        // Appended at the end, it would hand --trace the file name whose absence is being tested.
        // "--simulate=kv9999" is not an exact match, so that case runs without a log.
        if (args.size() > 1 && args[1] == "--simulate") args.insert(args.begin() + 2, {"--sim-log", log});
        SCOPED_TRACE(testing::PrintToString(c.args));
        const KorventaRun run = RunKorventa(args);
        EXPECT_EQ(run.status, 2);
        // rfind with position 0 matches only at the start, so this asks whether the text begins
        // with the program's name.
        EXPECT_EQ(run.err.rfind("korventa: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        // An ASSERT, because parse would throw on text that is no JSON.
        ASSERT_TRUE(json::accept(run.out)) << run.out;
        const json doc = json::parse(run.out);
        EXPECT_EQ(doc["status"], 2);
        EXPECT_EQ(doc["command"], c.command);
        EXPECT_NE(doc["error"].get<std::string>().find(c.error), std::string::npos);
        EXPECT_TRUE(ChangeFrames(log, {}).empty()) << "something was sent";
    }
    // Without --json standard output stays empty.
    EXPECT_EQ(RunKorventa({"lst"}).out, "");
}

// --sim-log belongs to a simulated run; on the USB devices it would silently trace nothing.
TEST(KorventaCommandLine, SimLogNeedsASimulatedRun) {
    // The process number keeps the name apart from other runs; the file must not exist beforehand,
    // as its absence is checked below.
    const std::string log = testing::TempDir() + "/korventa-simlog-" + std::to_string(::getpid()) + ".log";
    // This run has to come first, since the simulated one further down creates the very file that
    // must be missing here.
    const KorventaRun alone = RunKorventa({"--sim-log", log, "list"});
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("--simulate or --replay"), std::string::npos) << alone.err;
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_EQ(RunKorventa({"--sim-log", log, "--simulate=kv4470", "list"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(log));
}

// A command's help is its own options; the simulation and the exit statuses are said once.
TEST(KorventaCommandLine, PerCommandHelpIsShortAndPointsToTheRest) {
    // The page has to hold the command's own options and a pointer to the simulation help, but
    // neither the simulation block nor the exit statuses.
    const KorventaRun set = RunKorventa({"set", "--help"});
    EXPECT_EQ(set.status, 0);
    EXPECT_NE(set.out.find("KEY=VALUE"), std::string::npos);
    EXPECT_NE(set.out.find("--all"), std::string::npos);
    EXPECT_NE(set.out.find("korventa help simulate"), std::string::npos);
    // "unplug-after" stands for the whole simulation block, being one of its options.
    EXPECT_EQ(set.out.find("unplug-after"), std::string::npos) << "the simulation block";
    EXPECT_EQ(set.out.find("Exit status:"), std::string::npos);
    EXPECT_LT(std::count(set.out.begin(), set.out.end(), '\n'), 20);
    // Both ways of asking must give the same text.
    EXPECT_EQ(RunKorventa({"help", "set"}).out, set.out);

    const KorventaRun help = RunKorventa({"--help"});
    EXPECT_NE(help.out.find("Exit status: 0 done"), std::string::npos);
    EXPECT_NE(help.out.find("korventa help simulate"), std::string::npos);
    const KorventaRun simulate = RunKorventa({"help", "simulate"});
    EXPECT_EQ(simulate.status, 0);
    for (const char* option : {"--simulate[=DEVICES]", "unplug-after=N", "--replay FILE", "--sim-log FILE"})
        EXPECT_NE(simulate.out.find(option), std::string::npos) << option;
    std::istringstream lines(simulate.out);
    // size() counts bytes, so a character outside ASCII would count as more than one column.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << "wraps on 80 columns: " << line;
    EXPECT_EQ(RunKorventa({"help"}).out, help.out);
}

}  // namespace

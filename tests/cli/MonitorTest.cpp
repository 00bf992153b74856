// korventa monitor as a monitoring system runs it: the exit status and status line of each
// state of a rack, the problem lines, and the same in JSON.

#include "tests/cli/RunKorventa.h"

#include <nlohmann/json.hpp>

namespace {

// Runs korventa monitor on simulated racks and compares its exit status and its text or JSON with
// exact expectations. The statuses are those of monitoring plugins: 0 OK, 1 WARNING, 2 CRITICAL, 3
// UNKNOWN. A table of racks checks the status line alone, a second test the problem lines below
// it, and a third the same verdict as JSON. Drift comes from a settings file written for the test:
// its HDMI output type 0 agrees with a simulated KV4470, and 2 does not. The constant here is the
// performance data of a rack of three with nothing wrong.
const std::string kPerfOk = " | converters=3;;;0 no_signal=0 silent=0 drift=0 missing=0";

// A settings file as the panel writes it, a KV4470's with its HDMI output type (colour-space)
// at row `colourSpace`.
std::string Kv4470File(int colourSpace) {
    // A name of this test's own: ctest runs the cases side by side.
    const std::string path = testing::TempDir() + "/monitor-" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                             std::to_string(::getpid()) + "-" + std::to_string(colourSpace) + ".ini";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is handed to korventa. Only the HDMI output type varies, so a drifted file
    // differs from the simulated converter in exactly one key.
    std::ofstream(path) << "[Page_Scale/Output]\nOutput Format=0\nHDMI Output Type=" << colourSpace
                        << "\nCVBS Output Type=0\n[Page_Audio]\nAudio De-Embedding=0\nAudio Embedding=0\n"
                           "[Page_Overlays]\nInput Format=0\nOutput Format=0\nAES/EBU Embedding=0\n"
                           "AES/EBU De-Embedding=0\nAnalog Embedding=0\nAnalog De-Embedding=0\nOverlays Enable=0\n"
                           "Virtical Margin=0\nHoriznoal Margin=0\n[Page_Func]\nConfiguration=0\n";
    return path;
}

// Text without a line feed comes back whole, since find then gives npos and substr takes
// everything.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Covers one converter state at a time and then mixtures, because the status of a mixture depends
// on which problem outranks the other.
TEST(KorventaMonitor, RackStatesGiveTheirExitStatusAndStatusLine) {
    // The number is part of the file name, so both files exist side by side; the last case needs
    // that to give two files for one model.
    const std::string same = Kv4470File(0), drifted = Kv4470File(2);
    // CRITICAL outranks UNKNOWN, and UNKNOWN outranks OK: a converter that cannot be opened gives
    // 3 beside a good one, but 2 beside one without signal. Drift alone gives 1, and 2 once a
    // silent converter joins it.
    const struct {
        std::vector<std::string> args;
        // A shortfall and a surplus weigh differently. With 3 converters found, expecting 4 gives
        // missing=1 and status 2, while expecting 2 gives status 1 and missing=0.
        int status;
        // Compared whole, so the order of the counts matters too. With -d, only the selected
        // converters count: "Rack A" found and "Rack B" not gives converters=1 missing=1. Usage
        // errors carry no performance data; a settings file that cannot be read or an ambiguous -d
        // carries it with zeros.
        std::string firstLine;
    } cases[] = {
        {{"--simulate", "monitor"}, 0, "KORVENTA OK - 3 converters, all with signal" + kPerfOk},
        {{"--simulate=kv4470,kv4470:link=full,kv6580", "monitor", "--file", same, "--expect-count", "3"},
         0,
         "KORVENTA OK - 3 converters, all with signal, no drift" + kPerfOk},
        {{"--simulate=kv4470,kv4470:link=full,kv6580", "monitor", "--file", drifted},
         1,
         "KORVENTA WARNING - 3 converters, 2 with settings drift | converters=3;;;0 no_signal=0 silent=0 drift=2 "
         "missing=0"},
        {{"--simulate=kv4470,kv6581:silent,kv6580", "monitor"},
         2,
         "KORVENTA CRITICAL - 3 converters, 1 silent | converters=3;;;0 no_signal=0 silent=1 drift=0 missing=0"},
        {{"--simulate=kv4470,kv6581:signal=off:link=full,kv6580:input=19", "monitor"},
         2,
         "KORVENTA CRITICAL - 3 converters, 2 without signal | converters=3;;;0 no_signal=2 silent=0 drift=0 "
         "missing=0"},
        // KV6581: a code that is no format is "No Singal", no signal either.
        {{"--simulate=kv6581:hdmi=10", "monitor"},
         2,
         "KORVENTA CRITICAL - 1 converter, 1 without signal | converters=1;;;0 no_signal=1 silent=0 drift=0 "
         "missing=0"},
        {{"--simulate=kv4470:name=Rack A,kv6580", "monitor", "-d", "Rack A", "-d", "Rack B"},
         2,
         "KORVENTA CRITICAL - 1 converter, 1 missing | converters=1;;;0 no_signal=0 silent=0 drift=0 missing=1"},
        {{"--simulate", "monitor", "--expect-count", "4"},
         2,
         "KORVENTA CRITICAL - 3 converters, 1 missing | converters=3;;;0 no_signal=0 silent=0 drift=0 missing=1"},
        {{"--simulate", "monitor", "--expect-count", "2"}, 1, "KORVENTA WARNING - 3 converters" + kPerfOk},
        // Drift is a warning; a silent converter beside it makes the rack critical.
        {{"--simulate=kv4470,kv4470:silent", "monitor", "--all", "--file", drifted},
         2,
         "KORVENTA CRITICAL - 2 converters, 1 silent, 1 with settings drift | converters=2;;;0 no_signal=0 silent=1 "
         "drift=1 missing=0"},
        // One that cannot be opened cannot be judged; the others still are.
        {{"--simulate=kv4470:denied,kv4470", "monitor"},
         3,
         "KORVENTA UNKNOWN - 2 converters, 1 cannot be opened | converters=2;;;0 no_signal=0 silent=0 drift=0 "
         "missing=0"},
        {{"--simulate=kv4470:denied,kv4470:signal=off", "monitor"},
         2,
         "KORVENTA CRITICAL - 2 converters, 1 without signal, 1 cannot be opened | converters=2;;;0 no_signal=1 "
         "silent=0 drift=0 missing=0"},
        // Every converter gone: critical unless the host is expected to have none.
        {{"--simulate=boot", "monitor"},
         2,
         "KORVENTA CRITICAL - 0 converters | converters=0;;;0 no_signal=0 silent=0 drift=0 missing=0"},
        {{"--simulate=boot", "monitor", "--expect-count", "0"},
         0,
         "KORVENTA OK - 0 converters, all with signal | converters=0;;;0 no_signal=0 silent=0 drift=0 missing=0"},
        // Usage errors are UNKNOWN, never CRITICAL.
        {{"--simulate", "monitor", "--bogus"}, 3, "KORVENTA UNKNOWN - usage: The following argument was not expected: --bogus"},
        {{"--simulate", "monitor", "-d", "1", "--all"}, 3, "KORVENTA UNKNOWN - usage: give either -d or --all, not both"},
        {{"--simulate", "monitor", "--expect-count", "-1"}, 3, "KORVENTA UNKNOWN - usage: --expect-count: a number from 0 to 1000, not '-1'"},
        {{"--simulate=kv4470:nonsense", "monitor"}, 3, "KORVENTA UNKNOWN - usage: unknown or malformed device option 'nonsense'"},
        {{"--simulate=kv4470,kv4470", "monitor", "-d", "kv4470"},
         3,
         "KORVENTA UNKNOWN - 'kv4470' matches several converters: 1 KV4470 /dev/hidraw3, 2 KV4470 /dev/hidraw4 | "
         "converters=0;;;0 no_signal=0 silent=0 drift=0 missing=0"},
        {{"--simulate", "monitor", "--file", "/nonexistent/rack.ini"},
         3,
         "KORVENTA UNKNOWN - cannot read /nonexistent/rack.ini as a settings file: No such file or directory | "
         "converters=0;;;0 no_signal=0 silent=0 drift=0 missing=0"},
        {{"--simulate", "monitor", "--file", same, "--file", drifted},
         3,
         "KORVENTA UNKNOWN - " + same + " and " + drifted + " both hold KV4470 settings: give one file per model | "
         "converters=0;;;0 no_signal=0 silent=0 drift=0 missing=0"},
    };
    for (const auto& c : cases) {
        // The joined text only labels a failure. The run gets the argument list itself, in which
        // "Rack A" is one argument.
        std::string command;
        for (const std::string& arg : c.args) command += " " + arg;
        SCOPED_TRACE(command);
        const KorventaRun run = RunKorventa(c.args);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_EQ(FirstLine(run.out), c.firstLine) << run.err;
    }
}

// After the status line, one line per problem, each naming its converter; names are quoted so
// that no name can end a line or start performance data.
TEST(KorventaMonitor, OneLinePerProblemNamingTheConverter) {
    // Each converter has a different part: 1 and 4 are KV4470s that drift from the file, 2 is
    // silent, 3 has no signal. "Rack C" matches nothing, and the expected count is one more than
    // the rack holds.
    const KorventaRun run = RunKorventa({"--simulate=kv4470:name=Rack|A,kv6581:silent,kv6580:signal=off,kv4470",
                                         "monitor", "--file", Kv4470File(2), "-d", "1", "-d", "2", "-d", "3",
                                         "-d", "4", "-d", "Rack C", "--expect-count", "5"});
    EXPECT_EQ(run.status, 2);
    // Problem lines follow the order of the converters, then come the unmatched name and the
    // count. The name and the shortfall of 5 - 4 = 1 each get a line, yet missing is 1 and not 2.
    // Kv4470File(2) gives the same path as in the run, because the test's name, the process id and
    // the number are the same.
    EXPECT_EQ(run.out,
              "KORVENTA CRITICAL - 4 converters, 1 missing, 1 silent, 1 without signal, 2 with settings drift"
              " | converters=4;;;0 no_signal=1 silent=1 drift=2 missing=1\n"
              "WARNING: 1 KV4470 /dev/hidraw3 \"Rack\\u007cA\": settings differ from " + Kv4470File(2) +
                  ": colour-space is RGB 4:4:4, the file has YUV 4:4:4\n"
              "CRITICAL: 2 KV6581 /dev/hidraw4: silent (the converter does not answer)\n"
              "CRITICAL: 3 KV6580 /dev/hidraw5: no input signal (Input Status: No Signal)\n"
              "WARNING: 4 KV4470 /dev/hidraw6: settings differ from " + Kv4470File(2) +
                  ": colour-space is RGB 4:4:4, the file has YUV 4:4:4\n"
              "CRITICAL: 'Rack C': missing (no converter matches it)\n"
              "CRITICAL: 4 converters found, 5 expected\n");

    // A name with a line feed stays on its line.
    const KorventaRun newline = RunKorventa({"--simulate=kv4470:signal=off:name=A\nB", "monitor"});
    // Drops the status line and compares all the rest, so a second problem line would fail as
    // well.
    EXPECT_EQ(newline.out.substr(newline.out.find('\n') + 1),
              "CRITICAL: 1 KV4470 /dev/hidraw3 \"A\\nB\": no input signal (SDI Input Status: No Signal)\n");
}

// One converter drifts and the other is silent, so their states differ, and the document must take
// the worse of the two.
TEST(KorventaMonitor, JsonHoldsTheSameVerdictPerConverter) {
    const KorventaRun run =
        RunKorventa({"--simulate=kv4470:name=Rack A,kv6581:silent", "monitor", "--json", "--file", Kv4470File(2)});
    EXPECT_EQ(run.status, 2);
    ASSERT_TRUE(nlohmann::json::accept(run.out)) << run.out;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["command"], "monitor");
    EXPECT_EQ(doc["status"], 2);
    EXPECT_EQ(doc["state"], "CRITICAL");
    // The summary is the status line without its performance data, which stands apart as numbers
    // in perfdata.
    EXPECT_EQ(doc["summary"], "KORVENTA CRITICAL - 2 converters, 1 silent, 1 with settings drift");
    EXPECT_EQ(doc["perfdata"],
              nlohmann::json({{"converters", 2}, {"no_signal", 0}, {"silent", 1}, {"drift", 1}, {"missing", 0}}));
    // The size must be asserted first: indexing a const JSON array past its end is not checked.
    ASSERT_EQ(doc["problems"].size(), 2u);
    EXPECT_EQ(doc["problems"][1]["state"], "CRITICAL");
    const auto& first = doc["converters"][0];
    EXPECT_EQ(first["state"], "WARNING");
    EXPECT_EQ(first["name"], "Rack A");
    EXPECT_EQ(first["signal"], true);
    EXPECT_EQ(first["input"], nlohmann::json({{"code", 31}, {"label", "SDI Input Status"}, {"text", "1080p60"}}));
    // The file holds many keys, but only the changed HDMI output type may be listed, under its key
    // colour-space.
    ASSERT_EQ(first["differs"].size(), 1u);
    EXPECT_EQ(first["differs"][0]["key"], "colour-space");
    const auto& second = doc["converters"][1];
    EXPECT_EQ(second["state"], "CRITICAL");
    EXPECT_EQ(second["answers"], false);
    // Null means unknown: a converter that does not answer counts as silent, and no_signal stays 0
    // above.
    EXPECT_TRUE(second["signal"].is_null());

    // A usage error in JSON is UNKNOWN too.
    const KorventaRun usage = RunKorventa({"--simulate", "monitor", "--json", "--expect-count", "many"});
    // The status is 3 because 2 would read as CRITICAL to a monitoring system.
    EXPECT_EQ(usage.status, 3);
    // Even when the arguments are wrong, a caller that asked for JSON must get a document it can
    // parse.
    ASSERT_TRUE(nlohmann::json::accept(usage.out)) << usage.out;
    const auto error = nlohmann::json::parse(usage.out);
    EXPECT_EQ(error["status"], 3);
    EXPECT_EQ(error["state"], "UNKNOWN");
}

}  // namespace

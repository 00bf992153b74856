// korventa's --trace and --replay, run as the program: a capture replays the session it was
// taken in, a replay names what its capture does not hold, a trace that cannot be written is
// said once and the command goes on.

#include "tests/cli/RunKorventa.h"

#include <gtest/gtest.h>

namespace {

const std::string kGetOut = "scaling=1080p60\nsource=HDMI\naudio=Analog Audio\naspect-ratio=4:3\n";

TEST(KorventaReplay, TheCaptureOfARunAnswersTheSameRunAndNamesWhatItDoesNotHold) {
    const std::string capture = testing::TempDir() + "/korventa-capture.log";
    const std::string again = testing::TempDir() + "/korventa-replayed.log";
    const KorventaRun taken = RunKorventa({"--simulate=kv6580", "--trace", capture, "get"});
    ASSERT_EQ(taken.status, 0) << taken.err;
    ASSERT_EQ(taken.out, kGetOut);

    const KorventaRun replayed = RunKorventa({"--replay=" + capture, "--trace", again, "get"});
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, kGetOut);
    EXPECT_EQ(replayed.err, "");
    // The same lines, times aside.
    const auto untimed = [](const std::string& file) {
        std::istringstream lines(ReadWhole(file));
        std::vector<std::string> result;
        for (std::string line; std::getline(lines, line);) result.emplace_back(platform::TraceLineWithoutTime(line));
        return result;
    };
    EXPECT_EQ(untimed(again), untimed(capture));

    // A new name was never sent in the capture: the converter says nothing, and the end of the
    // replay lists the report.
    const KorventaRun asked = RunKorventa({"--replay", capture, "name", "Rack A"});
    EXPECT_NE(asked.status, 0);
    EXPECT_NE(asked.err.find("no answer in the capture for OUT /dev/hidraw3 00 A5 6C 14 02 81 01 03 "),
              std::string::npos)
        << asked.err;
    EXPECT_NE(asked.err.find(" 52 61 63 6B 20 41 "), std::string::npos) << asked.err;  // "Rack A"
}

TEST(KorventaTrace, AFailedWriteIsSaidOnceAndTheCommandGoesOn) {
    const KorventaRun run = RunKorventa({"--simulate=kv6580", "--trace", "/dev/full", "get"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kGetOut);
    EXPECT_EQ(run.err,
              "korventa: cannot write the report log /dev/full: No space left on device; no more reports are logged\n");
}

TEST(KorventaTrace, CommandLineErrors) {
    const std::string capture = testing::TempDir() + "/korventa-capture-usage.log";
    std::ofstream(capture) << "0.1 DEV /dev/hidraw0 0483 5750 0003 x\n";
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"list", "--trace"}, "korventa: --trace needs a file name\n"},
        {{"--trace=", "list"}, "korventa: --trace needs a file name\n"},
        {{"--replay", capture, "--simulate", "list"}, "korventa: --replay and --simulate exclude each other"},
        {{"--simulate", "--sim-log", capture + ".a", "--trace", capture + ".b", "list"},
         "korventa: --sim-log is another name of --trace"},
        {{"--trace", "/nonexistent-directory/t.log", "list"},
         "korventa: cannot write the report log /nonexistent-directory/t.log: No such file or directory\n"},
        {{"--replay", "/nonexistent-directory/c.log", "list"},
         "korventa: cannot read the capture /nonexistent-directory/c.log: No such file or directory\n"},
        {{"--replay", "/dev/null", "list"}, "korventa: cannot read the capture /dev/null: not a regular file\n"},
    };
    for (const auto& c : cases) {
        const KorventaRun run = RunKorventa(c.args);
        EXPECT_EQ(run.status, 2) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
    }
    // Given anywhere before "--", a file for the replay is taken; a capture without a device
    // is refused with the reason.
    std::ofstream(capture) << "0.1 OUT /dev/hidraw0 00\n";
    const KorventaRun run = RunKorventa({"list", "--replay", capture});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "korventa: cannot read the capture " + capture +
                           ": line 1: a report of /dev/hidraw0, which no DEV line before it names\n");
}

}  // namespace

// Flashlane's command line, run as the program: exit status and message of each. Without
// a display, so that no window opens; a command line that parses then ends at the display
// check with status 1.

#include "platform/DisplayCheck.h"
#include "platform/Version.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

const std::string kProgram = FLASHLANE_PROGRAM;

// Each row is one run of the program. Refused command lines end with 2, --help and --version with
// 0, and those that parse with 1 at the display check. /dev/full can be opened though writing to
// it fails, so its rows reach that check, while a log path in a directory that does not exist is
// refused with 2.
TEST(FlashlaneCommandLine, ExitStatusAndMessageOfEachCommandLine) {
    const std::string noDisplay = platform::NoDisplayMessage("flashlane");
    const std::string capture = ::testing::TempDir() + "/flashlane-capture.log";
    // A readable capture with one device line, so that the --replay rows using it are decided by
    // their other arguments.
    std::ofstream(capture) << "0.000001 DEV /dev/hidraw0 2EE4 001A 0200 /dev/hidraw0\n";
    const struct {
        std::vector<std::string> arguments;
        int status;
        // Both texts are searched for anywhere in the output, so a row gives just the telling
        // part. An empty one matches any output and leaves the status to decide.
        std::string out;  // contained in standard output
        std::string err;  // contained in standard error
    } cases[] = {
        {{"--bogus"}, 2, "", "flashlane: Unknown option 'bogus'.\n\nUsage: flashlane"},
        {{"--simluate", "fw.fpk"}, 2, "", "Unknown option 'simluate'."},
        {{"--simulate=boot9"}, 2, "", "unknown device 'boot9' (the upgrade tool's device is boot)"},
        {{"--simulate", "boot:iap"}, 2, "",
         "unexpected argument 'boot:iap' (devices follow --simulate after '=': --simulate=boot:iap)"},
        {{"--simulate="}, 2, "", "--simulate= names no device"},
        {{"--sim-log", "/tmp/reports.txt", "fw.fpk"}, 2, "", "--sim-log needs --simulate"},
        {{"--simulate", "--sim-log", "/nonexistent-directory/reports.txt"}, 2, "",
         "cannot write the report log /nonexistent-directory/reports.txt"},
        {{"-RegServer", "--bogus"}, 2, "", "Unknown option 'bogus'."},  // the switch is not last
        {{"--simulate", "a.fpk", "b.fpk"}, 2, "", "flashlane: unexpected argument 'b.fpk'\n\nUsage: flashlane"},
        {{"stray1", "stray2"}, 2, "", "flashlane: unexpected argument 'stray2'\n\nUsage: flashlane"},
        {{"--version", "extra"}, 2, "", "flashlane: unexpected argument 'extra'\n\nUsage: flashlane"},
        {{"--version"}, 0, std::string("flashlane ") + platform::kVersion + "\n", ""},
        {{"--help"}, 0, "  --version ", ""},
        {{"-style", "Fusion", "--help"}, 0, "RegServer", ""},
        {{"--simulate", "fw.fpk"}, 1, "", noDisplay},
        {{"/RegServer", "--simulate=boot:iap", "caf\xe9.fpk"}, 1, "", noDisplay},
        {{"--simulate", "--sim-log=/dev/full"}, 1, "", noDisplay},
        {{"--replay", capture, "--simulate"}, 2, "", "flashlane: --replay and --simulate exclude each other"},
        {{"--trace", "/nonexistent-directory/t.log"}, 2, "",
         "flashlane: cannot write the report log /nonexistent-directory/t.log: No such file or directory\n"},
        {{"--replay", "/tmp"}, 2, "", "flashlane: cannot read the capture /tmp: not a regular file\n"},
        {{"--trace=/dev/full", "fw.fpk"}, 1, "", noDisplay},
        {{"--replay", capture, "fw.fpk"}, 1, "", noDisplay},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunWithoutDisplay(kProgram, c.arguments);
        // Names the failing row, since all rows share the same expectations.
        const std::string line = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.status, c.status) << line << "\n" << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << line << "\n" << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << line << "\n" << run.err;
        // Finding the message somewhere is not enough here: a warning printed beside it would
        // still pass the search above, but fails this comparison of the whole text.
        if (c.status == 1) { EXPECT_EQ(run.err, noDisplay) << line; }  // one line, nothing else
    }
}

// RunWithoutDisplay() removes the display variables first and applies these two afterwards, so
// both reach the program. The plugin name is bad as well as the display, and the message has to be
// about the plugin.
TEST(FlashlaneCommandLine, PlatformPluginThatIsMissingIsNamed) {
    const ProgramRun run = RunWithoutDisplay(kProgram, {"--simulate"}, {{"DISPLAY", ":197"}, {"QT_QPA_PLATFORM", "bogus"}});
    EXPECT_EQ(run.status, 1);
    // rfind() from position 0 can match at the very start only, so this is a prefix test. The list
    // of available plugins that follows depends on the machine and is left open.
    EXPECT_EQ(run.err.rfind("flashlane: the Qt platform plugin \"bogus\" (-platform or QT_QPA_PLATFORM) is not "
                            "available; available: ", 0), 0u) << run.err;
}

// DISPLAY is set this time, so looking for an empty variable is not enough to notice the problem.
// An abort would be signal 6, which RunProgram() reports as 128 + 6 = 134 instead of 1.
TEST(FlashlaneCommandLine, DisplayThatDoesNotAnswerEndsWithTheLineNotAnAbort) {
    const ProgramRun run = RunWithoutDisplay(kProgram, {"--simulate"}, {{"DISPLAY", ":197"}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, platform::NoDisplayMessage("flashlane"));
}

}  // namespace

// The control panel's command line, run as the program: exit status and message of each.
// Without a display, so that no window opens; a command line that parses then ends at the
// display check with status 1.

#include "platform/DisplayCheck.h"
#include "platform/Version.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

// Path of the program under test; the usage text repeats it as called, so it is also part of the
// expected messages.
const std::string kProgram = KORVENTA_USB_CONTROL;

TEST(ControlPanelCommandLine, ExitStatusAndMessageOfEachCommandLine) {
    const std::string noDisplay = platform::NoDisplayMessage("korventa-usb-control");
    // Messages and usage name the program as it is called, not the path it was started by.
    const std::string usage = "Usage: korventa-usb-control ";
    const std::string capture = ::testing::TempDir() + "/control-panel-capture.log";
    std::ofstream(capture) << "0.000001 DEV /dev/hidraw0 0483 5750 0001 /dev/hidraw0\n";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out;  // contained in standard output
        std::string err;  // contained in standard error
    } cases[] = {
        {{"--bogus"}, 2, "", "korventa-usb-control: Unknown option 'bogus'.\n\n" + usage},
        {{"--simluate"}, 2, "", "Unknown option 'simluate'."},
        {{"--simulate", "kv4470"}, 2, "",
         "unexpected argument 'kv4470' (devices follow --simulate after '=': --simulate=kv4470)\n\n" + usage},
        {{"stray"}, 2, "", "korventa-usb-control: unexpected argument 'stray'\n"},
        {{"--simulate="}, 2, "", "--simulate= names no device"},
        {{"--sim-log", "/tmp/reports.txt"}, 2, "", "--sim-log needs --simulate"},
        {{"--simulate", "--sim-log"}, 2, "", "Missing value after '--sim-log'."},
        {{"--sim-state", "/tmp/rack"}, 2, "", "--sim-state keeps the state of simulated converters: give --simulate"},
        {{"--simulate", "--sim-state="}, 2, "", "--sim-state needs a directory"},
        {{"--simulate", "--sim-state", "/tmp"}, 1, "", noDisplay},
        {{"--simulate=kv9999"}, 2, "", "unknown model 'kv9999' (kv4470, kv6581, kv6580 or boot"},
        {{"--simulate", "--sim-log", "/nonexistent-directory/reports.txt"}, 2, "",
         "korventa-usb-control: cannot write the report log /nonexistent-directory/reports.txt: No such file or directory\n"},
        {{"--version"}, 0, std::string("korventa-usb-control ") + platform::kVersion + "\n", ""},
        {{"--help"}, 0, "  --version ", ""},
        {{"-platform", "offscreen", "-h"}, 0, "--simulate='kv4470:name=Rack A,kv6580:dip=off'", ""},
        {{"--simulate"}, 1, "", noDisplay},
        {{"--simulate=kv4470:name=Rack A", "--sim-log", "/dev/full"}, 1, "", noDisplay},
        {{"-platform", "xcb"}, 1, "", noDisplay},
        {{"--simulate", "--replay", capture}, 2, "", "--replay and --simulate exclude each other"},
        {{"--simulate", "--trace", "/tmp/a.log", "--sim-log", "/tmp/b.log"}, 2, "", "--sim-log is another name of --trace"},
        {{"--trace", "/nonexistent-directory/t.log"}, 2, "",
         "cannot write the report log /nonexistent-directory/t.log: No such file or directory\n"},
        {{"--replay", "/nonexistent-directory/c.log"}, 2, "",
         "cannot read the capture /nonexistent-directory/c.log: No such file or directory\n"},
        {{"--replay", "/dev/null"}, 2, "", "cannot read the capture /dev/null: not a regular file\n"},
        {{"--replay="}, 2, "", "--replay needs a file name"},  // not the real devices unasked
        {{"--trace", ""}, 2, "", "--trace needs a file name"},
        {{"--trace", "/dev/full"}, 1, "", noDisplay},  // the real devices, traced
        {{"--replay", capture, "--sim-log", "/dev/full"}, 1, "", noDisplay},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunWithoutDisplay(kProgram, c.arguments);
        const std::string line = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.status, c.status) << line << "\n" << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << line << "\n" << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << line << "\n" << run.err;
        if (c.status == 1) { EXPECT_EQ(run.err, noDisplay) << line; }  // one line, nothing else
        if (c.status != 2) { EXPECT_EQ(run.err.find("Usage"), std::string::npos) << line; }
    }
}

// A platform plugin that Qt does not have is named as such, beside a display that works.
TEST(ControlPanelCommandLine, PlatformPluginThatIsMissingIsNamed) {
    const std::string missing =
        "korventa-usb-control: the Qt platform plugin \"bogus\" (-platform or QT_QPA_PLATFORM) is not available; "
        "available: ";
    const struct {
        std::vector<std::string> arguments;
        std::optional<std::string> platform;
    } cases[] = {
        {{"--simulate"}, "bogus"},
        {{"--simulate", "-platform", "bogus"}, std::nullopt},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunWithoutDisplay(kProgram, c.arguments, {{"DISPLAY", ":197"}, {"QT_QPA_PLATFORM", c.platform}});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.err.rfind(missing, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("offscreen"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
    const ProgramRun two = RunWithoutDisplay(kProgram, {"--simulate"}, {{"QT_QPA_PLATFORM", "bogus;wrong"}});
    EXPECT_EQ(two.err.rfind("korventa-usb-control: the Qt platform plugins \"bogus\", \"wrong\" (-platform or "
                            "QT_QPA_PLATFORM) are not available; available: ", 0), 0u) << two.err;
}

// DISPLAY is set here, so a check that merely looked for the variable would pass and let Qt abort;
// the program has to find out whether the server answers.
TEST(ControlPanelCommandLine, DisplayThatDoesNotAnswerEndsWithTheLineNotAnAbort) {
    // A display server named but not there: Qt would end the program with an abort (134).
    const ProgramRun run = RunWithoutDisplay(kProgram, {"--simulate"}, {{"DISPLAY", ":197"}});
    EXPECT_EQ(run.status, 1);
    // The same text as with no display at all, and nothing beside it.
    EXPECT_EQ(run.err, platform::NoDisplayMessage("korventa-usb-control"));
}

}  // namespace

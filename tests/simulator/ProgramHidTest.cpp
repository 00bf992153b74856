// The trace of a replayed run must not be the capture it replays: under the same name, a
// symbolic link or a hard link, it is refused and the capture is left as it was.

#include "simulator/ProgramHid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string kCapture =
    "0.000100 DEV /dev/hidraw1 0483 5750 0002 \\\\?\\hid#vid_0483&pid_5750#7&2&0&0000#{x}\n"
    "0.000200 OUT /dev/hidraw1 00 01\n"
    "0.000300 IN  /dev/hidraw1 00 A1\n";

std::string Contents(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProgramHid, RefusesATraceThatIsTheCapture) {
    const fs::path dir = fs::path(testing::TempDir()) / "program-hid-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path capture = dir / "capture.log";
    std::ofstream(capture) << kCapture;
    fs::create_symlink(capture, dir / "symlink.log");
    fs::create_hard_link(capture, dir / "hardlink.log");

    const struct {
        fs::path trace;
        bool refused;
    } cases[] = {
        {capture, true},
        {dir / "symlink.log", true},
        {dir / "hardlink.log", true},
        {dir / "." / "capture.log", true},
        {dir / "other.log", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace.string());
        sim::ProgramHid hid;
        std::string error;
        ASSERT_TRUE(hid.openReplay(capture.string(), error)) << error;
        EXPECT_EQ(hid.openTrace(c.trace.string(), error), !c.refused);
        if (c.refused) {
            EXPECT_EQ(error, "cannot write the report log " + c.trace.string() + ": it is the capture being replayed");
        }
        EXPECT_EQ(Contents(capture), kCapture);
    }
    // Without a replay the same file is a trace like any other.
    sim::ProgramHid hid;
    std::string error;
    EXPECT_TRUE(hid.openTrace(capture.string(), error)) << error;
    fs::remove_all(dir);
}

}  // namespace

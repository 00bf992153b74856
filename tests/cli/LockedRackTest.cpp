// A rack with a converter that another program talks to: monitor warns, metrics says it is
// locked, watch says so once and when it is free again; none of them sends it anything.

#include "tests/cli/RunKorventa.h"
#include "tests/support/LockHolderProcess.h"

#include <nlohmann/json.hpp>

#include <signal.h>

#include <chrono>
#include <thread>

namespace {

// Puts a lock on the second of three simulated KV4470s from a separate process, then checks how
// monitor, metrics and watch report it. The holder and the korventa runs share one state
// directory, passed with --sim-state, and that is how a lock taken in one process is seen in
// another. monitor and metrics run to their end while the lock is held; watch runs in the
// background so that the holder can be killed under it. The fixture makes a fresh directory for
// each test and removes it afterwards.
class LockedRack : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/korventa-locked-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::vector<std::string> rack(std::vector<std::string> args) const {
        // The options go in front of the command: {"monitor"} becomes --simulate=..., --sim-state,
        // DIR, monitor.
        args.insert(args.begin(), {"--simulate=kv4470,kv4470,kv4470", "--sim-state", dir});
        return args;
    }
    std::string dir;
};

TEST_F(LockedRack, MonitorWarnsMetricsTellsWatchSaysLockedAndFree) {
    // The lock must be held before the first run below. usb-1-2 is the converter the runs show as
    // /dev/hidraw4.
    LockHolderProcess flashlane(dir, "usb-1-2", "flashlane");
    ASSERT_GT(flashlane.pid(), 0);
    const std::string holder = "the converter is in use by flashlane (pid " + std::to_string(flashlane.pid()) + ")";

    const KorventaRun monitor = RunKorventa(rack({"monitor"}));
    EXPECT_EQ(monitor.status, 1) << monitor.err;
    // The locked converter still counts among the 3, and is neither silent nor missing in the
    // performance data.
    EXPECT_EQ(monitor.out, "KORVENTA WARNING - 3 converters, 1 locked | converters=3;;;0 no_signal=0 silent=0 drift=0 "
                           "missing=0\nWARNING: 2 KV4470 /dev/hidraw4: locked (" + holder + ")\n");

    const KorventaRun metrics = RunKorventa(rack({"metrics"}));
    EXPECT_EQ(metrics.status, 0) << metrics.err;
    EXPECT_NE(metrics.out.find("korventa_locked{path=\"/dev/hidraw4\"} 1\n"), std::string::npos) << metrics.out;
    EXPECT_NE(metrics.out.find("korventa_locked{path=\"/dev/hidraw3\"} 0\n"), std::string::npos) << metrics.out;
    EXPECT_NE(metrics.out.find("korventa_up{path=\"/dev/hidraw4\"} 0\n"), std::string::npos) << metrics.out;

    // watch: locked once, however many looks; free once the holder is gone.
    const std::string out = dir + "/watch.out";
    // watch writes to a file, so the pipe carries only the process id that echo prints.
    const std::string command = ShellQuoted(KORVENTA_PROGRAM) + " --simulate=kv4470,kv4470,kv4470 --sim-state " +
                                ShellQuoted(dir) + " watch --json --interval 0.1 >" + ShellQuoted(out) +
                                " 2>/dev/null & echo $!";
    FILE* started = ::popen(command.c_str(), "r");
    ASSERT_NE(started, nullptr);
    int pid = 0;
    ASSERT_EQ(std::fscanf(started, "%d", &pid), 1);
    ::pclose(started);
    // At an interval of 0.1 s this leaves time for several looks, so a "locked" repeated on each
    // look would show up in the events.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    flashlane.kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ::kill(pid, SIGTERM);
    // The shell started watch, so it is no child of this process and cannot be waited for; signal
    // 0 asks for up to 5 s whether it still exists.
    for (int i = 0; i < 500 && ::kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> events;
    std::istringstream lines(ReadWhole(out));
    for (std::string line; std::getline(lines, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        // The two free converters are reported too; only the events of the locked one are
        // compared.
        if (event.value("path", "") == "/dev/hidraw4") events.push_back(event.value("event", ""));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"added", "locked", "free"}));
}

}  // namespace

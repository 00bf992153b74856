// korventa watch as a process: JSON lines while it runs, one read per converter and interval
// on a timed link, a converter that leaves, and exit status 0 after SIGTERM or SIGINT.

#include "tests/cli/RunKorventa.h"

#include <nlohmann/json.hpp>

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace {

struct Watched {
    int status = -1;
    std::vector<nlohmann::json> lines;
    std::string trace;
    double seconds = 0;
};

// Runs korventa watch for `run`, then sends `stop`.
Watched Watch(const std::string& simulate, std::chrono::milliseconds run, int stop) {
    const std::string dir = testing::TempDir();
    const std::string out = dir + "/watch-" + std::to_string(::getpid()) + ".out";
    const std::string trace = dir + "/watch-" + std::to_string(::getpid()) + ".trace";
    std::vector<std::string> args = {KORVENTA_PROGRAM, simulate, "--sim-log", trace, "watch", "--interval", "0.1", "--json"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Watched w;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return w;
    posix_spawn_file_actions_destroy(&actions);
    std::this_thread::sleep_for(run);
    ::kill(pid, stop);
    // A watch that does not stop within 5 s has failed; it is not left running.
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 500 && !ended; ++i) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        ADD_FAILURE() << "korventa watch did not stop on signal " << stop;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    w.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    w.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::istringstream text(ReadWhole(out));
    for (std::string line; std::getline(text, line);) {
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
        w.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    w.trace = ReadWhole(trace);
    std::filesystem::remove(out);
    std::filesystem::remove(trace);
    return w;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(KorventaWatch, ReadsEachConverterOncePerIntervalAndStopsCleanly) {
    for (const int stop : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(stop);
        const Watched w = Watch("--simulate=kv4470:link=full,kv6580:link=full:unplug-after=3", std::chrono::milliseconds(1000), stop);
        EXPECT_EQ(w.status, 0);
        ASSERT_GE(w.lines.size(), 3u);
        EXPECT_EQ(w.lines[0]["event"], "added");
        EXPECT_EQ(w.lines[0]["path"], "/dev/hidraw3");
        EXPECT_EQ(w.lines[0]["input"]["signal"], true);
        EXPECT_EQ(w.lines[1]["event"], "added");
        EXPECT_EQ(w.lines[1]["model"], "KV6580");
        // Its third report unplugs it, in the middle of the third read.
        EXPECT_EQ(w.lines.back()["event"], "removed");
        EXPECT_EQ(w.lines.back()["path"], "/dev/hidraw4");
        for (const auto& line : w.lines) EXPECT_TRUE(line.contains("time")) << line;
        // One read (one report out) per interval: at most one more than the intervals begun.
        const int reads = Count(w.trace, " OUT /dev/hidraw3 ");
        EXPECT_GE(reads, 5) << w.trace;
        EXPECT_LE(reads, static_cast<int>(w.seconds / 0.1) + 1) << w.seconds;
    }
}

TEST(KorventaWatch, UsageAndFileErrors) {
    EXPECT_EQ(RunKorventa({"--simulate", "watch", "--interval", "0"}).status, 2);
    EXPECT_EQ(RunKorventa({"--simulate", "watch", "--interval", "soon"}).status, 2);
    EXPECT_EQ(RunKorventa({"--simulate", "watch", "--file", "/nonexistent.ini"}).status, 7);
}

}  // namespace

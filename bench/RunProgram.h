#pragma once
// What the benchmarks that time a whole program share: running it as its own process, and
// reading the report trace it wrote.

#include "platform/hid/ReportTrace.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

// One run of a program: its wall time and its peak memory.
struct ProgramRun {
    double wallMs = -1;  // -1: it could not start
    int exitStatus = -1;
    long peakKiB = 0;    // the largest resident set it reached
};

// Runs the program with its output thrown away, whatever its exit status.
inline ProgramRun RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ProgramRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    return run;
}

// Runs the program with its output thrown away; returns its wall time in ms, or -1 when it
// could not start or did not exit with status 0.
inline double RunProgramMs(const std::vector<std::string>& args) {
    const ProgramRun run = RunProgram(args);
    return run.exitStatus == 0 ? run.wallMs : -1;
}

// The reports out and in of a trace file (its lines begin with the time).
struct TracedReports {
    int out = 0;
    int in = 0;
};

inline TracedReports CountTracedReports(const std::string& trace) {
    std::ifstream file(trace);
    TracedReports counted;
    for (std::string timed; std::getline(file, timed);) {
        const std::string_view line = platform::TraceLineWithoutTime(timed);
        if (line.starts_with("OUT ")) ++counted.out;
        if (line.starts_with("IN ")) ++counted.in;
    }
    return counted;
}

}  // namespace bench

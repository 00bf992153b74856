#pragma once
// Runs the korventa program as a user would, and hands back its exit status and its two
// output streams.

#include "platform/hid/ReportTrace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct KorventaRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ShellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline KorventaRun RunKorventa(const std::vector<std::string>& args) {
    static int runs = 0;
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) /
                                      ("korventa-run-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    std::filesystem::create_directories(dir);
    std::string command = ShellQuoted(KORVENTA_PROGRAM);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    command += " >" + ShellQuoted((dir / "out").string()) + " 2>" + ShellQuoted((dir / "err").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    KorventaRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadWhole(dir / "out");
    run.err = ReadWhole(dir / "err");
    std::filesystem::remove_all(dir);
    return run;
}

// The hex part of the OUT lines of a simulator log (a trace: its time column left out), minus the full-state reads: the frames
// that changed something.
inline std::vector<std::string> ChangeFrames(const std::filesystem::path& log, const std::vector<std::string>& reads) {
    std::vector<std::string> frames;
    std::istringstream lines(ReadWhole(log));
    for (std::string timed; std::getline(lines, timed);) {
        const std::string line(platform::TraceLineWithoutTime(timed));
        if (line.rfind("OUT ", 0) != 0) continue;
        const size_t hex = line.find(' ', 4);
        const std::string bytes = line.substr(hex + 1);
        bool isRead = false;
        for (const std::string& read : reads) isRead = isRead || bytes.rfind(read, 0) == 0;
        if (!isRead) frames.push_back(bytes);
    }
    return frames;
}

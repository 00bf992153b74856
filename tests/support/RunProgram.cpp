/*
 * Starts a program with fork and exec, waits for it by polling, and reads back what it wrote. The
 * child's output goes to two temporary files, which are read after it has ended. A program that
 * cannot be executed shows as status 127.
 */
#include "tests/support/RunProgram.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The child wrote through the same open file and so moved the shared position to the end; reading
// has to start with a rewind.
std::string ReadAll(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::optional<std::string>>>& environment) {
    // Files rather than pipes: a child that writes a lot cannot block on a full pipe while the
    // parent only waits.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ProgramRun run;
    // The status is still -1 here, which no ended program gives.
    if (!out || !err) return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const auto& [name, value] : environment) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(err), 2);
        // By convention the first argument is the program itself.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        // execv() finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // WNOHANG makes waitpid() return 0 while the child runs, so the deadline can be checked
    // between polls.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child killed at the deadline gives 128 + 9 = 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    return run;
}

ProgramRun RunWithoutDisplay(const std::string& program, const std::vector<std::string>& arguments,
                             std::vector<std::pair<std::string, std::optional<std::string>>> environment) {
    // The removals go in front: entries are applied in order, so a DISPLAY passed by the caller is
    // set after its removal and stays.
    environment.insert(environment.begin(), {{"DISPLAY", std::nullopt},
                                             {"WAYLAND_DISPLAY", std::nullopt},
                                             {"QT_QPA_PLATFORM", std::nullopt}});
    return RunProgram(program, arguments, environment);
}

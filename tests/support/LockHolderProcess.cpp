/*
 * Starts the holder program as a child with its standard output on a pipe and reads the one line
 * it prints, so the line's arrival tells that the lock attempt is over. The constructor keeps a
 * child that said "held", while Try() ends its child whatever it said.
 */
#include "tests/support/LockHolderProcess.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts the holder with its standard output on a pipe; returns the read end.
pid_t Start(const std::string& directory, const std::string& key, const std::string& program, int& out) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], 1);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execl(LOCK_HOLDER_PROGRAM, LOCK_HOLDER_PROGRAM, directory.c_str(), key.c_str(), program.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    out = pipeEnds[0];
    return pid;
}

// Stops at the newline or at the end of the pipe. The parent's write end must be closed by then,
// or a child that dies silently would leave this read waiting.
std::string FirstLine(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

}  // namespace

LockHolderProcess::LockHolderProcess(const std::string& directory, const std::string& key, const std::string& program) {
    int out = -1;
    const pid_t pid = Start(directory, key, program, out);
    if (pid <= 0) return;
    const std::string said = FirstLine(out);
    ::close(out);
    pid_ = pid;
    // "busy" and an empty line, as after a failed execl, both bring pid_ back to 0.
    if (said != "held") kill();
}

LockHolderProcess::~LockHolderProcess() { kill(); }

void LockHolderProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // A later kill(), such as the destructor's, must not signal a process id that the system may
    // have given to another process.
    pid_ = 0;
}

std::string LockHolderProcess::Try(const std::string& directory, const std::string& key, const std::string& program) {
    int out = -1;
    const pid_t pid = Start(directory, key, program, out);
    if (pid <= 0) return "not started";
    const std::string said = FirstLine(out);
    ::close(out);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return said;
}

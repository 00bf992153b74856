#pragma once
// Another program that holds a converter's conversation lock, as a process of its own (a
// lock is shared within one process): started, asked, and killed with SIGKILL.

#include <string>
#include <sys/types.h>

class LockHolderProcess {
public:
    // Starts the holder of `key` in `directory` in the name of `program` and waits until it
    // holds the lock. pid() is 0 when it could not take it.
    LockHolderProcess(const std::string& directory, const std::string& key, const std::string& program);
    ~LockHolderProcess();  // kills it when it still runs
    LockHolderProcess(const LockHolderProcess&) = delete;
    LockHolderProcess& operator=(const LockHolderProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Ends it with SIGKILL, as a crash would, and waits until it is gone.
    void kill();

    // What a second holder says of the lock: "held" (it took it and was ended again) or
    // "busy PID PROGRAM".
    static std::string Try(const std::string& directory, const std::string& key, const std::string& program);

private:
    pid_t pid_ = 0;
};

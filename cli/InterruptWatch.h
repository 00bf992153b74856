#pragma once
// Ctrl-C while an upgrade writes into a converter. Outside that, Ctrl-C ends korventa as
// usual. During it, the first Ctrl-C says what stopping at that point leaves behind and asks
// for a second; the second asks the upgrade to stop before its next report.
//
// SIGINT is taken by a thread of its own (sigtimedwait; SIGUSR1 ends it) and blocked everywhere else, so that
// no read or write of the link is ever cut short by it. Install() must run before any other
// thread starts; the threads started later inherit the blocked signal.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class InterruptWatch {
public:
    // Blocks SIGINT in the process and starts the watching thread.
    static void Install();
    // The installed watch, or null (the upgrade then runs without its Ctrl-C handling).
    static InterruptWatch* Instance();

    // From now on a Ctrl-C is counted; `explanation` gives the text of the first one.
    void arm(std::function<std::string()> explanation);
    // Ctrl-C ends the program again.
    void disarm();
    // The second Ctrl-C came while armed.
    bool stopRequested() const { return presses_.load() >= 2; }

    ~InterruptWatch();

private:
    InterruptWatch();
    void watch();
    void onInterrupt();

    std::atomic<bool> quit_{false};
    std::atomic<bool> armed_{false};
    std::atomic<int> presses_{0};
    std::function<std::string()> explanation_;
    std::mutex mutex_;
    std::thread thread_;
};

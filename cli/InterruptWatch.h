#pragma once
// Ctrl-C while upgrades write into converters. Outside them, Ctrl-C ends korventa as usual.
// While any upgrade is armed, the first Ctrl-C says for each what stopping at that point
// leaves behind and asks for a second, and from then on no new upgrade is to start; the
// second asks every armed upgrade to stop before its next report. An upgrade that ends
// disarms itself only: the others stay watched.
//
// SIGINT is taken by a thread of its own (sigtimedwait; SIGUSR1 ends it) and blocked everywhere else, so that
// no read or write of the link is ever cut short by it. Install() must run before any other
// thread starts; the threads started later inherit the blocked signal.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class InterruptWatch {
public:
    // Blocks SIGINT in the process and starts the watching thread.
    static void Install();
    // The installed watch, or null (the upgrade then runs without its Ctrl-C handling).
    static InterruptWatch* Instance();

    // One upgrade is watched from now on; `explanation` gives its text for the first Ctrl-C.
    // Returns the id to disarm it with. Any thread.
    int arm(std::function<std::string()> explanation);
    // That upgrade has ended. Once none is armed, Ctrl-C ends the program again.
    void disarm(int id);
    // The first Ctrl-C came while an upgrade was armed: no new upgrade is to start.
    bool interrupted() const { return presses_.load() >= 1; }
    // The second Ctrl-C came while an upgrade was armed.
    bool stopRequested() const { return presses_.load() >= 2; }
    // Where the texts for Ctrl-C go (a terminal's board of upgrades shows them above itself);
    // none: standard error. Any thread.
    void setMessageSink(std::function<void(const std::string&)> sink);

    ~InterruptWatch();

private:
    InterruptWatch();
    void watch();
    void onInterrupt();

    std::atomic<bool> quit_{false};
    std::atomic<int> presses_{0};
    std::mutex mutex_;  // guards the armed upgrades
    std::map<int, std::function<std::string()>> armed_;
    std::function<void(const std::string&)> sink_;
    int nextId_ = 1;
    std::thread thread_;
};

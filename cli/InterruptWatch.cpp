/*
 * One process-wide watch owns a thread that loops in sigtimedwait and hands each SIGINT to
 * onInterrupt(). The two sides meet in atomics: arm() resets the press count and sets the armed
 * flag, the thread raises the count, and stopRequested() reads it. The explanation callback needs
 * the mutex, since arm() may replace it while the thread is calling it.
 */
#include "cli/InterruptWatch.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <pthread.h>

namespace {

std::unique_ptr<InterruptWatch>& Installed() {
    static std::unique_ptr<InterruptWatch> watch;
    return watch;
}

sigset_t InterruptSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}

// SIGINT, and SIGUSR1 by which the watch is ended at once.
sigset_t WatchedSet() {
    sigset_t set = InterruptSet();
    sigaddset(&set, SIGUSR1);
    return set;
}

}  // namespace

void InterruptWatch::Install() {
    if (Installed()) return;
    const sigset_t set = WatchedSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    Installed().reset(new InterruptWatch());
}

InterruptWatch* InterruptWatch::Instance() { return Installed().get(); }

// The thread uses the other members as soon as it starts; they are ready because thread_ is
// declared last in the class.
InterruptWatch::InterruptWatch() : thread_([this] { watch(); }) {}

InterruptWatch::~InterruptWatch() {
    quit_ = true;
    // SIGUSR1 is blocked in the thread, so it stays pending until sigtimedwait takes it; quit_ is
    // already set by then and the loop ends.
    pthread_kill(thread_.native_handle(), SIGUSR1);
    thread_.join();
}

void InterruptWatch::arm(std::function<std::string()> explanation) {
    std::lock_guard lock(mutex_);
    explanation_ = std::move(explanation);
    presses_ = 0;
    armed_ = true;
}

void InterruptWatch::disarm() { armed_ = false; }

void InterruptWatch::watch() {
    const sigset_t set = WatchedSet();
    const timespec slice{0, 200 * 1000 * 1000};
    while (!quit_) {
        if (sigtimedwait(&set, nullptr, &slice) == SIGINT) onInterrupt();
    }
}

void InterruptWatch::onInterrupt() {
    if (!armed_) {
        // As usual: the program ends by the signal.
        std::fflush(stdout);
        std::signal(SIGINT, SIG_DFL);
        const sigset_t set = InterruptSet();
        // raise() signals the calling thread, so unblocking SIGINT in this one is enough.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        std::raise(SIGINT);
        return;
    }
    const int presses = ++presses_;
    std::string text;
    if (presses == 1) {
        std::lock_guard lock(mutex_);
        text = explanation_ ? explanation_() : std::string();
    } else if (presses == 2) {
        text = "korventa: stopping before the next report.";
    }
    if (!text.empty()) std::fprintf(stderr, "\n%s\n", text.c_str());
}

/*
 * Turns SIGINT into a count of presses that running upgrades can poll, instead of letting it end
 * the program in the middle of a write. Install() blocks the signals and starts one thread, which
 * waits for them in slices and hands each SIGINT to onInterrupt(). That method either counts the
 * press and passes on a text, when an upgrade is armed, or restores the default action and ends
 * the process. The mutex covers the armed upgrades and the message sink, while the press count is
 * atomic so that it can be read without the lock.
 */
#include "cli/InterruptWatch.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <pthread.h>

namespace {

// A function-local static, so the watch is destroyed, and its thread joined, at normal program
// exit.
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
    // The mask is set before the thread is created, because a new thread inherits it and
    // sigtimedwait needs its signals blocked.
    const sigset_t set = WatchedSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    Installed().reset(new InterruptWatch());
}

InterruptWatch* InterruptWatch::Instance() { return Installed().get(); }

// thread_ is the last member declared, so the mutex, the map and the counters exist before watch()
// can touch them.
InterruptWatch::InterruptWatch() : thread_([this] { watch(); }) {}

InterruptWatch::~InterruptWatch() {
    // Set before the signal is sent, so the woken thread finds it and leaves its loop. A SIGUSR1
    // sent between two waits stays pending and ends the next one.
    quit_ = true;
    pthread_kill(thread_.native_handle(), SIGUSR1);
    thread_.join();
}

int InterruptWatch::arm(std::function<std::string()> explanation) {
    std::lock_guard lock(mutex_);
    // A batch begins: the presses of an earlier one no longer count.
    if (armed_.empty()) presses_ = 0;
    const int id = nextId_++;
    armed_[id] = std::move(explanation);
    return id;
}

void InterruptWatch::setMessageSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void InterruptWatch::disarm(int id) {
    // The press count is left alone: interrupted() stays true after the last upgrade has ended,
    // until arm() starts a new batch.
    std::lock_guard lock(mutex_);
    armed_.erase(id);
}

void InterruptWatch::watch() {
    const sigset_t set = WatchedSet();
    const timespec slice{0, 200 * 1000 * 1000};
    while (!quit_) {
        // A timeout, SIGUSR1 and an error return all fall through to the test of quit_, at the
        // latest after 200 ms.
        if (sigtimedwait(&set, nullptr, &slice) == SIGINT) onInterrupt();
    }
}

void InterruptWatch::onInterrupt() {
    std::string text;
    bool whileArmed = false;
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(mutex_);
        sink = sink_;
        whileArmed = !armed_.empty();
        if (whileArmed) {
            const int presses = ++presses_;
            if (presses == 1) {
                // The explanations run under the mutex, so they must not call arm(), disarm() or
                // setMessageSink(), which would deadlock.
                for (const auto& [id, explanation] : armed_) {
                    if (!explanation) continue;
                    if (!text.empty()) text += '\n';
                    text += explanation();
                }
            } else if (presses == 2) {
                text = "korventa: stopping before the next report.";
            }
        }
    }
    if (whileArmed) {
        if (text.empty()) return;
        // The sink was copied under the lock and is called outside it, so it may take locks of its
        // own or call back into the watch.
        if (sink)
            sink(text);
        else
            std::fprintf(stderr, "\n%s\n", text.c_str());
        return;  // a third press changes nothing: every upgrade is stopping already
    }
    // As usual: the program ends by the signal.
    std::fflush(stdout);
    // The order matters: default action first, then unblock, then raise. While blocked, the raised
    // signal would only stay pending. raise() signals the calling thread, so unblocking it here is
    // enough. The flush comes before, since death by a signal does not write out stdio buffers.
    std::signal(SIGINT, SIG_DFL);
    const sigset_t set = InterruptSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(SIGINT);
}

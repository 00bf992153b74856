// watch: one line per event of the rack until SIGINT or SIGTERM, for people or, with --json,
// one JSON object per line for scripts and journald.

#include "cli/Commands.h"
#include "cli/RackWatch.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// A removal notice from the udev monitor's thread: it wakes the wait for the next look.
constexpr int kRemovalSignal = SIGUSR2;

sigset_t WatchSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, kRemovalSignal);
    return set;
}

void Print(const std::vector<WatchEvent>& events, bool json) {
    const std::string time = WatchTime(std::chrono::system_clock::now());
    for (const WatchEvent& e : events) {
        if (json) {
            nlohmann::json line = e.fields;
            line["time"] = time;
            std::printf("%s\n", line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        } else {
            std::printf("%s %s: %s\n", time.c_str(), e.who.c_str(), e.text.c_str());
        }
    }
    std::fflush(stdout);
}

}  // namespace

void BlockWatchSignals() {
    const sigset_t set = WatchSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int RunWatch(Session& session) {
    const Options& options = session.options();
    std::string error;
    const auto files = ReadSettingsFiles(options.files, error);
    if (!files) {
        session.fail(ExitStatus::FileError, error);
        return static_cast<int>(ExitStatus::FileError);
    }
    ConverterAccess& access = session.access();
    const pid_t self = ::getpid();
    auto removals = access.backend().watchRemovals([self](const std::string&) { ::kill(self, kRemovalSignal); });

    RackWatch watch(access, options.devices, *files);
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options.interval));
    const sigset_t signals = WatchSignals();
    bool listed = true;
    auto next = std::chrono::steady_clock::now();
    for (bool read = true;; ) {
        bool nowListed = true;
        Print(watch.look(read, nowListed), options.json);
        if (nowListed != listed)
            std::fprintf(stderr, "korventa: %s\n",
                         nowListed ? "the HID devices can be listed again" : "the HID devices cannot be listed");
        listed = nowListed;
        if (read) {
            // The next look on the interval's beat; one that took longer skips the beats it missed.
            const auto now = std::chrono::steady_clock::now();
            do next += interval;
            while (next <= now);
        }
        read = true;
        for (;;) {
            const auto left = next - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero()) break;
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            const timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
            const int got = sigtimedwait(&signals, nullptr, &wait);
            if (got == SIGINT || got == SIGTERM) return 0;
            if (got == kRemovalSignal) {
                read = false;  // a scan only: the converters keep to one exchange per interval
                break;
            }
        }
    }
}

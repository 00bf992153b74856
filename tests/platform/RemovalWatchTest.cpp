// The removal watch of the hidapi backend over a stand-in for libudev: a monitor whose socket
// fails is opened again, so that later removals are still heard, and the trace says so once.

#include "platform/hid/HidapiBackend.h"
#include "tests/platform/fakehid/FakeUdev.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

class Removals {
public:
    void heard(const std::string& path) {
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
        changed_.notify_all();
    }
    // Whether `path` is heard within `limit`.
    bool hears(const std::string& path, milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return std::find(paths_.begin(), paths_.end(), path) != paths_.end(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> paths_;
};

// Standard output captured (the trace's lines); given back if the test ends before end().
class CapturedStdout {
public:
    CapturedStdout() { testing::internal::CaptureStdout(); }
    ~CapturedStdout() {
        if (!ended_) std::fputs(testing::internal::GetCapturedStdout().c_str(), stdout);
    }
    std::string end() {
        ended_ = true;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool ended_ = false;
};

// Waits until `n` monitors have been set up.
bool OpenedWithin(int n, milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (fakeudev::MonitorsOpened() < n && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(milliseconds(2));
    return fakeudev::MonitorsOpened() >= n;
}

TEST(RemovalWatch, OpensItsMonitorAgainWhenItFailsAndSaysSoOnce) {
    platform::HidapiBackend backend("/nonexistent");
    Removals removals;
    CapturedStdout captured;
    {
        const int before = fakeudev::MonitorsOpened();
        auto watch = backend.watchRemovals([&](const std::string& path) { removals.heard(path); });
        fakeudev::SendRemoval("/dev/hidraw3");
        EXPECT_TRUE(removals.hears("/dev/hidraw3", milliseconds(1000)));

        fakeudev::BreakMonitors();
        ASSERT_TRUE(OpenedWithin(before + 2, milliseconds(1000)));
        fakeudev::SendRemoval("/dev/hidraw4");
        EXPECT_TRUE(removals.hears("/dev/hidraw4", milliseconds(1000))) << "a removal after the failure went unheard";

        fakeudev::BreakMonitors();  // again: not said again
        ASSERT_TRUE(OpenedWithin(before + 3, milliseconds(1000)));

        // A monitor that cannot be set up at once is tried again.
        fakeudev::FailMonitors(true);
        fakeudev::BreakMonitors();
        std::this_thread::sleep_for(milliseconds(50));
        fakeudev::FailMonitors(false);
        ASSERT_TRUE(OpenedWithin(before + 4, milliseconds(3000)));
        fakeudev::SendRemoval("/dev/hidraw5");
        EXPECT_TRUE(removals.hears("/dev/hidraw5", milliseconds(1000)));
    }
    const std::string said = captured.end();
    EXPECT_EQ(said, "the udev monitor of device removals failed; it has been opened again\n");
}

}  // namespace

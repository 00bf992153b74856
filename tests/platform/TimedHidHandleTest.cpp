// The handle puts one call at a time into the device, whoever calls it: here two readers and
// a writer on three threads, over a device that counts the calls that are in it at once.

#include "platform/hid/TimedHidHandle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using std::chrono::milliseconds;

// Every call stays in the device a little while, so that calls that may overlap do.
class CountingDevice : public platform::BlockingHidDevice {
public:
    std::optional<int> inputReportLength() const override { return 65; }
    int write(std::span<const uint8_t> report) override {
        Inside inside(*this);
        std::this_thread::sleep_for(milliseconds(1));
        ++writes;
        return static_cast<int>(report.size());
    }
    int read(std::span<uint8_t> buffer, int timeoutMs) override {
        Inside inside(*this);
        std::this_thread::sleep_for(milliseconds(std::min(timeoutMs, 2)));
        if (++reads % 5 != 0) return 0;
        buffer[0] = 0;
        return 1;  // now and then a report
    }

    std::atomic<int> peak{0};
    std::atomic<int> writes{0};
    std::atomic<int> reads{0};

private:
    struct Inside {
        explicit Inside(CountingDevice& device) : device_(device) {
            const int now = ++device_.inside_;
            int seen = device_.peak.load();
            while (now > seen && !device_.peak.compare_exchange_weak(seen, now)) {
            }
        }
        ~Inside() { --device_.inside_; }
        CountingDevice& device_;
    };
    std::atomic<int> inside_{0};
};

TEST(TimedHidHandle, TwoReadersAndAWriterReachTheDeviceOneAtATime) {
    auto owned = std::make_unique<CountingDevice>();
    CountingDevice& device = *owned;
    platform::TimedHidHandle handle(std::move(owned));
    const auto until = std::chrono::steady_clock::now() + milliseconds(400);
    const auto reader = [&](bool discards) {
        uint8_t buffer[65];
        while (std::chrono::steady_clock::now() < until) {
            if (discards) handle.discardPendingInput();
            handle.read(buffer, milliseconds(10));
        }
    };
    int written = 0;
    {
        std::jthread first(reader, false), second(reader, true);
        const uint8_t report[65] = {};
        while (std::chrono::steady_clock::now() < until) {
            if (handle.write(report, milliseconds(200)) == platform::IoStatus::Ok) ++written;
            std::this_thread::sleep_for(milliseconds(3));
        }
    }
    EXPECT_EQ(device.peak.load(), 1);
    EXPECT_GT(written, 10);  // the writer was not starved by the readers
    EXPECT_EQ(device.writes.load(), written);
    EXPECT_GT(device.reads.load(), 20);
}

}  // namespace

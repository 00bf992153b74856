// The pair of handles that the upgrade tool opens on one interface, one for writing and one
// for reading, over the simulated backend: a write that outlives its limit on the write handle
// must not let the next command go out while its reply may still land on the read handle.

#include "platform/hid/SimulatedBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using platform::IoStatus;

// Holds its first report 300 ms, answers each report 100 ms after taking it with its byte 1.
class SlowFirstEcho : public platform::SimulatedDevice {
public:
    std::chrono::milliseconds writeStall() const override { return milliseconds(stalled_ ? 0 : 300); }
    std::vector<Reply> onOutputReport(std::span<const uint8_t> report) override {
        stalled_ = true;
        std::vector<uint8_t> reply(65, 0);
        reply[1] = report[1];
        return {{reply, milliseconds(100)}};
    }

private:
    std::atomic<bool> stalled_{false};
};

TEST(WriteOnlyHandle, ALateWriteKeepsTheNextCommandBackUntilItsReplyCanNoLongerCome) {
    platform::SimulatedBackend backend;
    const std::string path = backend.plug({}, std::make_shared<SlowFirstEcho>());
    auto read = backend.open(path, platform::HidAccess::Read).handle;
    auto write = backend.open(path, platform::HidAccess::Write).handle;
    ASSERT_TRUE(read && write);

    const auto start = Clock::now();
    const uint8_t first[65] = {0, 1};
    EXPECT_EQ(write->write(first, milliseconds(100)), IoStatus::TimedOut);  // reaches the device at 300 ms

    // Its reply comes at 400 ms on the read handle, which the write handle cannot watch: the
    // next command waits until a reply could no longer come, 500 ms after the write ended.
    const uint8_t second[65] = {0, 2};
    IoStatus status = IoStatus::Failed;
    Clock::duration sentAt{};
    while (status == IoStatus::Failed && Clock::now() - start < milliseconds(2000)) {
        std::this_thread::sleep_for(milliseconds(5));
        EXPECT_TRUE(read->discardPendingInput());  // as an exchange does before it writes
        sentAt = Clock::now() - start;
        status = write->write(second, milliseconds(100));
    }
    ASSERT_EQ(status, IoStatus::Ok);
    EXPECT_GE(sentAt, milliseconds(790));
    uint8_t reply[65] = {};
    ASSERT_GT(read->read(reply, milliseconds(500)), 0);
    EXPECT_EQ(reply[1], 2) << "the late reply answered the next command";
}

}  // namespace

// Ctrl-C over several upgrades at once: the first press warns once for all of them, an
// upgrade that ends leaves the others watched, and the second press stops those still armed.
// Its own program: the watch blocks SIGINT for the whole process.

#include "cli/InterruptWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

// Sends Ctrl-C to the process and waits until the watch has taken it.
template <typename Pred>
bool PressAndWait(Pred taken) {
    ::kill(::getpid(), SIGINT);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!taken()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

TEST(InterruptWatch, OneUpgradeEndingLeavesTheOthersWatchedUntilTheSecondPressStopsThem) {
    InterruptWatch::Install();
    InterruptWatch* watch = InterruptWatch::Instance();
    ASSERT_NE(watch, nullptr);

    const int a = watch->arm([] { return "A is being written."; });
    const int b = watch->arm([] { return "B is being written."; });
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(PressAndWait([&] { return watch->interrupted(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // its text is written after the count
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(warning, "\nA is being written.\nB is being written.\n");
    EXPECT_FALSE(watch->stopRequested());

    // A finishes; B still writes: the next press must stop B, not end the program.
    watch->disarm(a);
    ASSERT_TRUE(PressAndWait([&] { return watch->stopRequested(); }));
    watch->disarm(b);

    // A new batch starts afresh.
    const int c = watch->arm(nullptr);
    EXPECT_FALSE(watch->interrupted());
    watch->disarm(c);
}

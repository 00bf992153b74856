// The conversation lock of a converter, between this process and another program: who finds
// it taken learns the holder, a holder killed with SIGKILL leaves it free at once, and within
// one process it is shared. Each test locks in a directory of its own.

#include "platform/ConversationLock.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/LockingBackend.h"
#include "platform/hid/SimulatedBackend.h"
#include "tests/support/LockHolderProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using platform::TakeConversationLock;

class LockDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korventa-lock-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(LockDirectory, AnotherProgramsLockNamesItsHolderAndIsFreeTheMomentItIsKilled) {
    LockHolderProcess flashlane(dir, "usb-1-1.3", "flashlane");
    ASSERT_GT(flashlane.pid(), 0);

    const auto taken = TakeConversationLock(dir, "usb-1-1.3", "korventa");
    EXPECT_EQ(taken.lock, nullptr);
    EXPECT_EQ(taken.holder.pid, flashlane.pid());
    EXPECT_EQ(taken.holder.program, "flashlane");
    EXPECT_EQ(platform::HolderText(taken.holder), "flashlane (pid " + std::to_string(flashlane.pid()) + ")");
    // Another converter is another lock.
    EXPECT_NE(TakeConversationLock(dir, "usb-1-1.4", "korventa").lock, nullptr);

    flashlane.kill();  // no chance to clean up: the file stays, naming the dead holder
    const auto after = TakeConversationLock(dir, "usb-1-1.3", "korventa");
    ASSERT_NE(after.lock, nullptr);
    EXPECT_EQ(LockHolderProcess::Try(dir, "usb-1-1.3", "flashlane"), "busy " + std::to_string(::getpid()) + " korventa");
}

TEST_F(LockDirectory, SharedWithinTheProcessAndFreeForOthersWhenTheLastHolderLetsGo) {
    auto first = TakeConversationLock(dir, "usb-2-4", "korventa-usb-control").lock;
    auto second = TakeConversationLock(dir, "usb-2-4", "korventa-usb-control").lock;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    first.reset();
    EXPECT_EQ(LockHolderProcess::Try(dir, "usb-2-4", "flashlane").rfind("busy ", 0), 0u);
    second.reset();
    EXPECT_EQ(LockHolderProcess::Try(dir, "usb-2-4", "flashlane"), "held");
}

TEST(ConversationLockDirectory, OverrideThenRunLockThenTheUsersRuntimeDirectory) {
    const auto writable = [](bool runLock) {
        return [runLock](const std::string& d) { return runLock && d == "/run/lock"; };
    };
    EXPECT_EQ(platform::ConversationLockDirectory("/tmp/mine", "/run/user/1000", writable(true)), "/tmp/mine");
    EXPECT_EQ(platform::ConversationLockDirectory("", "/run/user/1000", writable(true)), "/run/lock");
    EXPECT_EQ(platform::ConversationLockDirectory(nullptr, "/run/user/1000", writable(false)), "/run/user/1000");
    EXPECT_EQ(platform::ConversationLockDirectory(nullptr, nullptr, writable(false)), "");
}

TEST(ConversationKey, TheUsbPortElseTheDevicePath) {
    platform::HidInterfaceInfo info;
    info.path = "/dev/hidraw3";
    info.usbPort = "1-1.3";
    EXPECT_EQ(platform::ConversationKey(info), "usb-1-1.3");
    info.usbPort.clear();
    EXPECT_EQ(platform::ConversationKey(info), "path/dev/hidraw3");
}

class AnswersNothing : public platform::SimulatedDevice {
public:
    std::vector<Reply> onOutputReport(std::span<const uint8_t>) override { return {}; }
};

// Through the backend: a converter another program holds does not open (its attributes still
// do), and one opened is held until its last handle closes, or beyond by whoever asked to.
TEST_F(LockDirectory, BackendOpensNoConverterAnotherProgramHoldsAndHoldsWhatItOpens) {
    platform::SimulatedBackend simulated;
    platform::HidInterfaceInfo info;
    info.vendorId = 0x0483;
    info.productId = 0x5750;
    info.usbPort = "1-2";
    const std::string path = simulated.plug(info, std::make_shared<AnswersNothing>());
    platform::LockingBackend backend(simulated, dir, "korventa");
    ASSERT_TRUE(backend.enumerate());

    {
        LockHolderProcess panel(dir, "usb-1-2", "korventa-usb-control");
        const auto refused = backend.open(path, platform::HidAccess::ReadWrite);
        EXPECT_EQ(refused.handle, nullptr);
        EXPECT_EQ(refused.error, platform::OpenError::InUse);
        EXPECT_EQ(refused.message, "in use by korventa-usb-control (pid " + std::to_string(panel.pid()) + ")");
        EXPECT_NE(backend.open(path, platform::HidAccess::AttributesOnly).handle, nullptr);
    }

    auto read = backend.open(path, platform::HidAccess::Read);
    auto write = backend.open(path, platform::HidAccess::Write);  // the same program: the same lock
    ASSERT_NE(read.handle, nullptr);
    ASSERT_NE(write.handle, nullptr);
    auto kept = platform::HeldConversationLock(path);
    ASSERT_NE(kept, nullptr);
    read.handle.reset();
    write.handle.reset();
    EXPECT_EQ(LockHolderProcess::Try(dir, "usb-1-2", "flashlane").rfind("busy ", 0), 0u);
    kept.reset();
    EXPECT_EQ(platform::HeldConversationLock(path), nullptr);
    EXPECT_EQ(LockHolderProcess::Try(dir, "usb-1-2", "flashlane"), "held");
}

}  // namespace

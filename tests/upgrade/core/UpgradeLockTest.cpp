// Flashlane and the conversation lock: Connect on a converter that another program holds
// says so, and an upgrade keeps the converter from its start to its end, across the restart
// into its loader, which comes back on the same USB port under another hidraw node.

#include "tests/support/FpkWriter.h"
#include "tests/support/LockHolderProcess.h"
#include "tests/upgrade/core/UpgradeFixture.h"

#include "platform/ConversationLock.h"
#include "platform/hid/LockingBackend.h"

#include <filesystem>
#include <unistd.h>

namespace {

class UpgradeLock : public UpgradeFixture {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/flashlane-lock-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        locked = std::make_unique<platform::LockingBackend>(simulation.backend(), dir, "flashlane");
    }
    void TearDown() override {
        tool.reset();
        std::filesystem::remove_all(dir);
    }
    void connect() {
        tool = std::make_unique<flashlane::UpgradeTool>(*locked, ui, FastTiming());
        tool->StartLinkWorkers();
        tool->OnConnect();
    }
    std::string heldBy() { return LockHolderProcess::Try(dir, "usb-1-1", "korventa"); }

    std::string dir;
    std::unique_ptr<platform::LockingBackend> locked;
    const std::string us = "busy " + std::to_string(::getpid()) + " flashlane";
};

TEST_F(UpgradeLock, ConnectToAConverterAnotherProgramHoldsSaysWhoHoldsIt) {
    auto device = simulation.addBootloader(FastLoader());
    auto korventa = std::make_unique<LockHolderProcess>(dir, "usb-1-1", "korventa");
    connect();
    EXPECT_EQ(link().connected.load(), 0);
    EXPECT_EQ(ui.status, "Device in use by korventa (pid " + std::to_string(korventa->pid()) + ")");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, ui.status);
    EXPECT_TRUE(ui.connectEnabled);

    korventa.reset();
    tool->OnConnect();
    EXPECT_EQ(ui.status, "Connected");
    EXPECT_EQ(heldBy(), us);
    tool->OnDisconnect();
    // Free once the input monitor has let go of the read handle, at the end of its slice.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::string after;
    while ((after = heldBy()) != "held" && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(after, "held");
    EXPECT_EQ(device->framesReceived(), 0);
}

TEST_F(UpgradeLock, AnUpgradeHoldsTheConverterThroughItsRestartIntoTheLoader) {
    auto device = simulation.addBootloader(FastLoader());
    connect();
    ASSERT_EQ(link().connected.load(), 1);
    const std::weak_ptr<platform::ConversationLock> before = platform::HeldConversationLock(link().devicePath());
    ASSERT_FALSE(before.expired());
    const std::string converterPath = device->path();
    ui.packagePath = fpk::Write(fpk::TempPath("mcu.fpk"),
                                fpk::Package{.images = {{"mcu_app", 2, {}, 0x08004000, fpk::Pattern(1500, 3)}}});
    ::testing::internal::CaptureStdout();
    tool->OnUpgrade();
    ::testing::internal::GetCapturedStdout();

    ASSERT_EQ(device->restarts(), 1);
    ASSERT_NE(device->path(), converterPath);  // the loader on a node of its own, on the same port
    ASSERT_EQ(device->images().size(), 1u);
    // Never let go in between: the lock taken before is the one the loader's handles hold.
    EXPECT_FALSE(before.expired());
    EXPECT_EQ(platform::HeldConversationLock(device->path()), before.lock());
    EXPECT_EQ(heldBy(), us);
}

}  // namespace

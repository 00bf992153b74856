// The status text while an upgrade runs, with the window's queue served meanwhile as the
// window serves it: the converter's restart into its loader is no disconnect, even when it
// comes after the rescan has opened the converter again; a cable pulled during a transfer
// is. On the instant link and at full speed.

#include "tests/support/FpkWriter.h"
#include "tests/upgrade/core/UpgradeFixture.h"
#include "upgrade/core/UpgradeProcedure.h"

#include <atomic>
#include <thread>

using namespace flashlane;
using std::chrono::milliseconds;
using Statuses = std::vector<std::string>;

class StatusDuringUpgrade : public UpgradeFixture, public ::testing::WithParamInterface<bool> {
protected:
    std::shared_ptr<sim::BootloaderDevice> connect(sim::BootloaderSetup setup) {
        setup.link = FastLoader(GetParam()).link;
        auto device = simulation.addBootloader(setup);
        makeTool();
        tool->OnConnect();
        EXPECT_EQ(link().connected.load(), 1);
        return device;
    }
    // The upgrade on a thread of its own, the posted calls served on this one until it has
    // ended, and those it left afterwards.
    void upgrade(const fpk::Image& image) {
        ui.packagePath = fpk::Write(fpk::TempPath("status.fpk"), {.images = {image}});
        std::atomic<bool> done{false};
        ::testing::internal::CaptureStdout();
        std::thread upgrading([&] {
            tool->OnUpgrade();
            done = true;
        });
        while (!done) {
            ui.pump();
            std::this_thread::sleep_for(milliseconds(1));
        }
        upgrading.join();
        ::testing::internal::GetCapturedStdout();
        ui.pump();
    }
    static fpk::Image Mcu() { return {"mcu_app", 2, {}, 0x08004000, fpk::Pattern(1300, 1)}; }
};

TEST_P(StatusDuringUpgrade, McuUpgradeShowsOnlyTheRescansStatus) {
    auto device = connect(FastLoader());  // gone 25 ms after the enter command, back 25 ms later
    upgrade(Mcu());
    EXPECT_EQ(device->restarts(), 1);
    ASSERT_EQ(device->images().size(), 1u);
    EXPECT_EQ(ui.statuses(), (Statuses{"Connected", "Upgrading..."}));
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_P(StatusDuringUpgrade, RestartAfterTheRescanChangesNothingOnShow) {
    auto setup = FastLoader();
    // Still on the bus at the rescan (100 ms), which opens it again; gone at 150 ms.
    setup.restartDelay = milliseconds(150);
    auto device = connect(setup);
    upgrade(Mcu());
    EXPECT_EQ(ui.logCount("升级失败，错误代码：0x0010 (time)\n"), 1);
    EXPECT_EQ(ui.statuses(), (Statuses{"Connected", "Upgrading..."}));
    EXPECT_FALSE(ui.connectEnabled);
    EXPECT_EQ(link().connected.load(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(StatusDuringUpgrade, LoaderThatNeverComesBackLeavesTheStatusAndFailsWith0010) {
    auto setup = FastLoader();
    setup.restartDelay = milliseconds(60000);  // its own restart never happens in the test
    auto device = connect(setup);
    std::thread leaving;
    device->setFrameObserver([&leaving, loader = device.get()](uint8_t command) {
        if (command != 0x02) return;
        // Leaves the bus after acknowledging, and stays away.
        leaving = std::thread([loader] {
            std::this_thread::sleep_for(milliseconds(20));
            loader->unplugNow();
        });
    });
    upgrade(Mcu());
    leaving.join();
    EXPECT_EQ(ui.logCount("升级失败，错误代码：0x0010 (time)\n"), 1);
    EXPECT_EQ(ui.statuses(), (Statuses{"Connected"}));
    EXPECT_EQ(link().connected.load(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(StatusDuringUpgrade, UnplugDuringTheFpgaTransferShowsTheDisconnect) {
    auto setup = FastLoader();
    setup.faults = {{0x41, 1, sim::BootFaultKind::Unplug}};
    connect(setup);
    upgrade({"Fpga_main", 3, {}, 0, fpk::Pattern(1300, 2)});
    EXPECT_EQ(ui.logCount("升级失败，错误代码：0x0041 (time)\n"), 1);
    EXPECT_EQ(ui.statuses(), (Statuses{"Connected", "Disconnected"}));
    EXPECT_TRUE(ui.connectEnabled);
    EXPECT_FALSE(ui.disconnectEnabled);
    EXPECT_EQ(link().connected.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Links, StatusDuringUpgrade, ::testing::Bool(), LinkName);

/*
 * Drives the upgrade tool's link to a device through its whole life against simulated hardware:
 * scanning, opening separate read and write handles, querying, and losing the device by a notice
 * or a refused write. Devices are plugged in before the tool connects, because a later arrival
 * does not connect by itself. Link state such as the connected flag can change on a worker's
 * thread, while the matching change of the window is posted and appears once the fake UI is
 * pumped. Tests therefore check the flag directly but pump or poll before judging the status text.
 * The last test replaces the simulated backend with a wrapper that controls node names and the
 * timing of removal notices.
 */
#include "tests/support/FpkWriter.h"
#include "tests/upgrade/core/HidrawNodes.h"
#include "tests/upgrade/core/UpgradeFixture.h"
#include "upgrade/core/DeviceConnection.h"
#include "upgrade/core/IapFrames.h"
#include "upgrade/core/LinkWorkers.h"
#include "upgrade/core/VersionQueries.h"

using namespace flashlane;

namespace {

// The path is built from both ids and the instance number, so interfaces plugged in together need
// different instances if their ids are equal.
platform::HidInterfaceInfo Info(uint16_t vid, uint16_t pid, uint32_t instance) {
    platform::HidInterfaceInfo info;
    info.vendorId = vid;
    info.productId = pid;
    info.path = sim::SimulatedHid::InterfacePath(vid, pid, instance);
    return info;
}

// Accepts every report and never replies, which suits interfaces that the tool should pass over.
class Quiet : public platform::SimulatedDevice {
public:
    std::vector<Reply> onOutputReport(std::span<const uint8_t>) override { return {}; }
};

}  // namespace

using Connection = UpgradeFixture;

TEST(DeviceMatching, VendorAndProductPairs) {
    EXPECT_TRUE(IsAcceptedDevice(0x0483, 0x5750));
    EXPECT_TRUE(IsAcceptedDevice(0x2EE4, 0x001A));
    EXPECT_TRUE(IsAcceptedDevice(0x2EE4, 0x001B));
    EXPECT_FALSE(IsAcceptedDevice(0x2EE4, 0x001C));
    EXPECT_FALSE(IsAcceptedDevice(0x0483, 0x5751));
    // Both halves are accepted elsewhere, but not together, so the ids must be matched as a pair.
    EXPECT_FALSE(IsAcceptedDevice(0x2EE4, 0x5750));
}

TEST_F(Connection, ConnectOpensTheFirstMatchingInterface) {
    simulation.backend().plug(Info(0x046D, 0xC077, 1), std::make_shared<Quiet>());
    // Shares the vendor of an accepted device but not its product, so a scan that compared only
    // vendors would stop here.
    simulation.backend().plug(Info(0x2EE4, 0x001C, 2), std::make_shared<Quiet>());
    auto setup = FastLoader();
    setup.vendorId = 0x2EE4;
    setup.productId = 0x001B;
    auto first = simulation.addBootloader(setup);
    auto second = simulation.addBootloader(FastLoader());
    makeTool();
    tool->OnConnect();

    EXPECT_EQ(link().connected.load(), 1);
    EXPECT_EQ(link().devicePath(), first->path());
    EXPECT_EQ(ui.status, "Connected");
    EXPECT_FALSE(ui.connectEnabled);
    EXPECT_TRUE(ui.disconnectEnabled);
    EXPECT_EQ(ui.log(), (std::vector<std::string>{"读访问打开设备成功 (time)\n", "写访问打开设备成功 (time)\n"}));
    tool->QueryMcuVersion();
    // One query gives one frame at the first loader and none at the second, which shows that the
    // write handle belongs to the same device as the reported path.
    EXPECT_EQ(first->framesReceived(), 1);
    EXPECT_EQ(second->framesReceived(), 0);
}

TEST_F(Connection, NothingFoundLeavesTheButtonsAndRescanLeavesTheStatus) {
    simulation.backend().plug(Info(0x0483, 0x5751, 1), std::make_shared<Quiet>());
    makeTool();
    // Set by hand to the opposite of its usual idle state, so that a scan which re-enabled the
    // button would be noticed.
    ui.connectEnabled = false;
    tool->OnConnect();
    EXPECT_EQ(ui.status, "Device not found");
    EXPECT_FALSE(ui.connectEnabled);
    EXPECT_EQ(link().connected.load(), 0);

    ui.status = "Upgrading...";
    // A rescan reports failure only through its result; the progress text of a running upgrade
    // must survive it.
    EXPECT_FALSE(ScanAndOpenDevice(tool->context(), ScanVariant::Rescan));
    EXPECT_EQ(ui.status, "Upgrading...");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Connection, DeviceThatCannotBeOpenedIsNotConnected) {
    auto setup = FastLoader();
    setup.permissionDenied = true;
    auto device = simulation.addBootloader(setup);
    makeTool();
    tool->OnConnect();

    EXPECT_EQ(link().connected.load(), 0);
    EXPECT_FALSE(link().readHandle());
    EXPECT_FALSE(link().writeHandle());
    EXPECT_NE(ui.status, "Connected");
    EXPECT_NE(ui.status.find("Device found but cannot be opened"), std::string::npos) << ui.status;
    for (const char* rule : {"/etc/udev/rules.d/70-korventa.rules", "/lib/udev/rules.d/70-korventa.rules"})
        EXPECT_NE(ui.status.find(rule), std::string::npos) << ui.status;
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, ui.status);
    // Both opens are attempted and logged, even though the first has already failed.
    EXPECT_EQ(ui.logCount("读访问打开设备失败 (time)\n"), 1);
    EXPECT_EQ(ui.logCount("写访问打开设备失败 (time)\n"), 1);
    EXPECT_TRUE(ui.connectEnabled);  // Connect stays available for another try

    // The marker shows that a query without a link returns before it writes any result, not even
    // its error text.
    ui.mcuVersion = "unchanged";
    tool->QueryMcuVersion();
    tool->OnUpgrade();
    EXPECT_EQ(ui.mcuVersion, "unchanged");
    EXPECT_EQ(device->framesReceived(), 0);
}

TEST_F(Connection, DisconnectBeforeAnyConnect) {
    makeTool();
    tool->OnDisconnect();
    EXPECT_EQ(ui.status, "Disconnected");
    EXPECT_TRUE(ui.connectEnabled);
    EXPECT_FALSE(ui.disconnectEnabled);
}

TEST_F(Connection, OnlyTheRemovalOfTheDeviceInUseDisconnects) {
    auto device = simulation.addBootloader(FastLoader());
    const auto other = simulation.backend().plug(Info(0x046D, 0xC077, 9), std::make_shared<Quiet>());
    makeTool();
    tool->OnConnect();

    simulation.backend().unplug(other);
    // Runs anything the notice may have posted, so a wrongly queued disconnect would show in the
    // checks below.
    ui.pump();
    EXPECT_EQ(link().connected.load(), 1);
    EXPECT_EQ(ui.status, "Connected");

    device->unplugNow();
    EXPECT_EQ(link().connected.load(), 0);  // at once, on the notice's thread
    // The disconnect is posted by the notice, or by the input monitor when its failed read
    // came first.
    EXPECT_TRUE(eventually([&] { return ui.status == "Disconnected"; }));
    EXPECT_TRUE(ui.connectEnabled);
    EXPECT_FALSE(ui.disconnectEnabled);
    EXPECT_FALSE(link().readHandle());

    // Arrival does not connect; removal while not connected changes nothing.
    auto again = simulation.addBootloader(FastLoader());
    ui.status = "marker";
    again->unplugNow();
    ui.pump();
    EXPECT_EQ(link().connected.load(), 0);
    EXPECT_EQ(ui.status, "marker");
}

TEST_F(Connection, RefusedWriteCountsAsRemovalWithoutANotice) {
    auto device = simulation.addBootloader(FastLoader());
    makeTool(false);  // no removal notices
    tool->OnConnect();
    device->unplugNow();
    ui.pump();
    // Nothing has used the device since it vanished, so the tool cannot know yet.
    EXPECT_EQ(ui.status, "Connected");

    // The write fails here, which gives the query its error text and leads to the disconnect that
    // the next pump completes.
    tool->QueryMcuVersion();
    EXPECT_EQ(ui.mcuVersion, "Read MCU version error!");
    ui.pump();
    EXPECT_EQ(link().connected.load(), 0);
    EXPECT_EQ(ui.status, "Disconnected");
}

TEST(InputMonitor, LineIsHexBytesEachFollowedByASpace) {
    const uint8_t bytes[] = {0x00, 0xA5, 0x6C};
    // The line also opens with a space, so 3 bytes give 1 + 3 * 3 = 10 characters.
    EXPECT_EQ(MonitorLine(bytes, 3), " 00 A5 6C ");
}

TEST_F(Connection, MonitorLogsUnsolicitedReportsButNeverTakesAReply) {
    auto device = simulation.addBootloader(FastLoader());
    makeTool();
    tool->OnConnect();
    // Drops the lines logged while connecting, so that the final comparison sees only what the
    // monitor wrote.
    ui.clearLog();

    for (int i = 0; i < 20; ++i) {
        tool->QueryMcuVersion();
        // A reply taken by the monitor would leave the query without its answer, and repeating it
        // gives such a race twenty chances to show.
        ASSERT_EQ(ui.mcuVersion, "MCU current version:V2.3") << i;
    }
    // Another program's report makes the device answer outside any exchange.
    auto foreign = simulation.backend().open(device->path(), platform::HidAccess::Write).handle;
    uint8_t frame[kIapReportSize];
    BuildIapCommandFrame(frame, iap::kFpgaVersion);
    ASSERT_EQ(foreign->write(frame, std::chrono::milliseconds(100)), platform::IoStatus::Ok);
    ASSERT_TRUE(eventually([&] { return !ui.log().empty(); }));

    std::vector<uint8_t> expected(65, 0);
    expected[1] = 12;  // the FPGA version byte
    // Exactly one entry also proves that none of the twenty query replies was logged.
    EXPECT_EQ(ui.log(), std::vector<std::string>{MonitorLine(expected.data(), 65) + "\n"});
}

TEST_F(Connection, WriteWatcherClearsTransferBusyWhenAWriteCompletes) {
    simulation.addBootloader(FastLoader());
    makeTool();
    tool->OnConnect();
    // Set by hand, so only the completed write of the query below can explain the flag returning
    // to 0.
    link().transferBusy.store(1);
    ASSERT_TRUE(QueryMcuVersion(tool->context(), QueryOrigin::Upgrade));
    EXPECT_TRUE(eventually([&] { return link().transferBusy.load() == 0; }));
}

TEST(RemovalNotice, OfTheDeviceBeforeItsRestartLeavesTheDeviceThatNowHasItsNode) {
    sim::LoaderSimulation simulation;
    auto device = simulation.addBootloader(FastLoader());
    // Holds back removal notices until release() and gives the restarted device its old node name,
    // so the path alone cannot tell the two apart.
    HidrawNodes nodes(simulation.backend());
    FakeUpgradeUi ui;
    // Declared after the nodes and the UI, so it is destroyed before them while its workers may
    // still use both.
    UpgradeTool tool(nodes, ui, FastTiming());
    tool.StartLinkWorkers();
    tool.OnConnect();
    ASSERT_EQ(tool.link().devicePath(), "/dev/hidraw0");

    // The converter restarts into its loader during the MCU image and comes back at the same
    // node; the notice of its removal arrives only after the rescan has opened the loader.
    device->setFrameObserver([&](uint8_t command) {
        // Command 0x10 starts the MCU image and is answered only inside the loader, so by now the
        // rescan has opened the restarted device. Releasing earlier would deliver the notice while
        // the old device was still the one in use.
        if (command == 0x10) nodes.release();
    });
    ui.packagePath = fpk::Write(fpk::TempPath("restart.fpk"), {.images = {{"mcu", 1, {}, 0, fpk::Pattern(1500, 3)}}});
    tool.OnUpgrade();
    ui.pump();

    ASSERT_EQ(ui.messages.size(), 1u) << ::testing::PrintToString(ui.log());
    EXPECT_EQ(ui.messages[0].text, "Upgrade success, please restart device");
    EXPECT_EQ(device->restarts(), 1);
    EXPECT_EQ(tool.link().devicePath(), "/dev/hidraw0");
    EXPECT_EQ(tool.link().connected.load(), 1);
    // A stale notice taken for the loader's would have replaced this text with "Disconnected"
    // during the pump above.
    EXPECT_EQ(ui.status, "Upgrading...");

    // The loader's own removal still counts.
    device->unplugNow();
    // The notice of this unplugging is held back too, and the flag falls only once it is let
    // through.
    nodes.release();
    EXPECT_EQ(tool.link().connected.load(), 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // The disconnect may be posted after a pump has finished, so pumping repeats until the text
    // changes or a second has passed.
    while (ui.status != "Disconnected" && std::chrono::steady_clock::now() < end) {
        ui.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(ui.status, "Disconnected");
}

/*
 * Checks how version replies become text and how a query behaves when the reply is missing, late,
 * or followed by an unrelated report. A query sends a command over the link, waits a limited time,
 * then shows either the version or an error text; an MCU reply also updates the IAP flag that the
 * upgrade later consults. The receive buffer is shared with the input monitor, so several tests
 * turn on who may take a report and when.
 */
#include "tests/upgrade/core/UpgradeFixture.h"
#include "upgrade/core/LinkWorkers.h"
#include "upgrade/core/VersionQueries.h"

using namespace flashlane;
using std::chrono::milliseconds;

TEST(VersionTexts, McuAndFpgaReplies) {
    // The value holds tenths: 23 is shown as 2.3 and 105 as 10.5. A first byte of 0xFF marks IAP
    // mode instead of a version, and the second byte then carries the number, so 7 becomes 0.7.
    // The FPGA text ends in a space, which the comparisons include.
    EXPECT_EQ(McuVersionText(23, 0), "MCU current version:V2.3");
    EXPECT_EQ(McuVersionText(105, 0), "MCU current version:V10.5");
    EXPECT_EQ(McuVersionText(0xFF, 7), "MCU current version:V0.7");
    EXPECT_EQ(FpgaVersionText(0), "FPGA current version:V0.0 ");
    EXPECT_EQ(FpgaVersionText(12), "FPGA current version:V1.2 ");
}

using VersionQuery = UpgradeFixture;

TEST_F(VersionQuery, IapModeIsSetByOneReplyAndClearedByTheNext) {
    auto setup = FastLoader();
    setup.iapMode = true;
    auto loader = simulation.addBootloader(setup);
    makeTool();
    tool->OnConnect();
    tool->QueryMcuVersion();
    EXPECT_EQ(ui.mcuVersion, "MCU current version:V0.7");
    EXPECT_EQ(tool->state().mcuIapMode, 0xFF);

    tool->OnDisconnect();
    // The first device has to leave before the second is added, so that the next OnConnect can
    // only find the one in normal mode.
    loader->unplugNow();
    auto normal = FastLoader();
    normal.mcuVersion = 12;
    simulation.addBootloader(normal);
    tool->OnConnect();
    tool->QueryMcuVersion();
    EXPECT_EQ(ui.mcuVersion, "MCU current version:V1.2");
    EXPECT_EQ(tool->state().mcuIapMode, 0);

    tool->QueryFpgaVersion();
    EXPECT_EQ(ui.fpgaVersion, "FPGA current version:V1.2 ");
}

TEST_F(VersionQuery, NoReplyShowsTheErrorAndKeepsTheIapFlag) {
    auto setup = FastLoader();
    setup.faults = {{0x15, -1, sim::BootFaultKind::NoReply}, {0x46, -1, sim::BootFaultKind::NoReply}};
    simulation.addBootloader(setup);
    makeTool();
    tool->OnConnect();
    // Set by hand to a value that a successful normal reply would clear. Without a reply the tool
    // has learnt nothing about the mode, so the flag must survive the failed query.
    tool->state().mcuIapMode = 0xFF;
    tool->QueryMcuVersion();
    tool->QueryFpgaVersion();
    EXPECT_EQ(ui.mcuVersion, "Read MCU version error!");
    EXPECT_EQ(ui.fpgaVersion, "Read FPGA version error");
    EXPECT_EQ(tool->state().mcuIapMode, 0xFF);
}

TEST_F(VersionQuery, GuardsSendNothing) {
    auto device = simulation.addBootloader(FastLoader());
    makeTool();
    tool->QueryMcuVersion();  // not connected
    tool->OnConnect();
    link().transferBusy.store(1);
    tool->QueryMcuVersion();
    tool->QueryFpgaVersion();
    // A guarded call leaves the texts as they were: they are still empty and hold no error
    // message, unlike after a query that was sent and got no reply.
    EXPECT_EQ(ui.mcuVersion, "");
    EXPECT_EQ(ui.fpgaVersion, "");
    EXPECT_EQ(device->framesReceived(), 0);
}

TEST_F(VersionQuery, ReplyThatComesAfterTheQueryGaveUpNeverAnswersALaterOne) {
    auto setup = FastLoader();
    setup.replyDelay = milliseconds(250);  // the query waits 150 ms
    auto device = simulation.addBootloader(setup);
    makeTool(false);  // no input monitor to take the late reply away
    tool->OnConnect();
    tool->QueryMcuVersion();
    EXPECT_EQ(ui.mcuVersion, "Read MCU version error!");
    // The query gave up at about 150 ms; with this pause some 300 ms have passed since it was
    // sent, so the reply due at 250 ms has arrived unread.
    std::this_thread::sleep_for(milliseconds(150));  // the late reply is waiting now

    // From here the device stays silent, which makes the old reply the only one that could answer
    // the second query. A version text would mean it had been accepted; the error shows it was
    // dropped.
    device->setFaults({{0x15, -1, sim::BootFaultKind::NoReply}});
    tool->QueryMcuVersion();
    EXPECT_EQ(ui.mcuVersion, "Read MCU version error!");
    EXPECT_EQ(tool->state().mcuIapMode, 0);
}

TEST_F(VersionQuery, StuckWriteFailsTheQueryWithoutDisconnecting) {
    auto setup = FastLoader();
    setup.writeStall = milliseconds(300);  // writes may take 200 ms
    auto device = simulation.addBootloader(setup);
    makeTool();
    tool->OnConnect();
    tool->QueryMcuVersion();
    EXPECT_EQ(ui.mcuVersion, "Read MCU version error!");
    tool->QueryMcuVersion();  // refused: the first write is still stuck
    EXPECT_EQ(ui.mcuVersion, "Read MCU version error!");
    ui.pump();
    // A write that runs over its limit fails the query alone. It is not taken for an unplugged
    // device, so the link and the status text stay as they were.
    EXPECT_EQ(link().connected.load(), 1);
    EXPECT_EQ(ui.status, "Connected");
}

namespace {

// Answers every report with the MCU version 2.3 and, a moment later, with a report of its
// own, as a converter that sends status reports does.
class ChattyConverter : public platform::SimulatedDevice {
public:
    std::vector<Reply> onOutputReport(std::span<const uint8_t>) override {
        // Byte 0 is the HID report ID, so the version sits in byte 1 of the 65. The second report,
        // 1 ms later, puts 0x99 in the same place; read as a version it would give V15.3.
        Reply reply{std::vector<uint8_t>(65, 0), milliseconds(0)};
        reply.bytes[1] = 23;
        Reply status{std::vector<uint8_t>(65, 0), milliseconds(1)};
        status.bytes[1] = 0x99;
        return {reply, status};
    }
};

// Looks at the receive buffer when the query shows its text, a while after the second
// report came.
class SlowWindow : public FakeUpgradeUi {
public:
    void setMcuVersionText(const std::string& text) override {
        // The 20 ms pause gives the report sent after 1 ms ample time to arrive. If the monitor
        // could write to the buffer before the query had finished, the byte read next would be
        // 0x99 rather than 23.
        std::this_thread::sleep_for(milliseconds(20));
        bufferWhenShown.push_back(link->receiveBuffer[1]);
        FakeUpgradeUi::setMcuVersionText(text);
    }
    // Not owned. The tool takes the window in its constructor, so this pointer can be set only
    // afterwards, and it must be set before the first MCU query.
    flashlane::UpgradeLink* link = nullptr;
    std::vector<uint8_t> bufferWhenShown;
};

}  // namespace

TEST(VersionQueryReply, BelongsToTheQueryUntilItsTextIsShownThoughAnotherReportFollows) {
    sim::LoaderSimulation simulation;
    platform::HidInterfaceInfo info;
    info.vendorId = 0x0483;
    info.productId = 0x5750;
    simulation.backend().plug(info, std::make_shared<ChattyConverter>());
    SlowWindow ui;
    UpgradeTool tool(simulation.backend(), ui, FastTiming());
    ui.link = &tool.link();
    tool.StartLinkWorkers();
    tool.OnConnect();
    ASSERT_EQ(tool.link().connected.load(), 1);

    for (int i = 0; i < 5; ++i) {
        tool.QueryMcuVersion();
        EXPECT_EQ(ui.mcuVersion, "MCU current version:V2.3") << i;
    }
    EXPECT_EQ(ui.bufferWhenShown, std::vector<uint8_t>(5, 23));
    // The monitor gets the report that follows once the query is done (or the next query
    // drops it as a late one).
    std::vector<uint8_t> status(65, 0);
    status[1] = 0x99;
    const std::string statusLine = MonitorLine(status.data(), 65) + "\n";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (ui.logCount(statusLine) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(milliseconds(1));
    // Five status reports were sent, but a following query may drop the one before it, so the
    // number that reaches the monitor varies and only a minimum can be required.
    EXPECT_GE(ui.logCount(statusLine), 1);
}

// Replies that come after their exchange gave up: a late version reply is no step's
// acknowledgement, a late acknowledgement is no version, and a late reply that has been
// dropped before the next report went out (or taken by the input monitor) is owed no more,
// so the next exchange takes what comes as its own. On the instant link and on a timed one.

#include "tests/support/FpkWriter.h"
#include "tests/upgrade/core/UpgradeFixture.h"
#include "upgrade/core/LinkWorkers.h"
#include "upgrade/core/UpgradeProcedure.h"

#include <map>
#include <mutex>

using namespace flashlane;
using std::chrono::milliseconds;

namespace {

class LateReply : public UpgradeFixture, public ::testing::WithParamInterface<bool> {
protected:
    // A converter that answers the commands of `delays` that much later, the others at once
    // (plus the link's time). The limit of a query or an ordinary step is 150 ms.
    std::shared_ptr<sim::BootloaderDevice> connect(bool fullSpeed, std::map<uint8_t, milliseconds> delays) {
        auto setup = FastLoader(fullSpeed);
        auto device = simulation.addBootloader(setup);
        device->setFrameObserver([device = device.get(), delays = std::move(delays)](uint8_t command) {
            const auto delay = delays.find(command);
            device->setReplyDelay(delay == delays.end() ? milliseconds(0) : delay->second);
        });
        makeTool();
        tool->OnConnect();
        EXPECT_EQ(link().connected.load(), 1);
        return device;
    }
    // The upgrade of one FPGA image of 1300 bytes, with its trace.
    std::string upgradeFpga() {
        ui.packagePath = fpk::Write(fpk::TempPath("late.fpk"), {.images = {{"Fpga_main", 3, {}, 0, image}}});
        ::testing::internal::CaptureStdout();
        tool->OnUpgrade();
        std::fflush(stdout);
        return ::testing::internal::GetCapturedStdout();
    }
    std::vector<uint8_t> image = fpk::Pattern(1300, 4);
};

}  // namespace

TEST_P(LateReply, VersionReplyDuringAStepIsDroppedAndTheUpgradeGoesOn) {
    {
        // The version query gives up at 150 ms; its reply comes at 200, while the first step
        // waits for its acknowledgement (due at about 250).
        auto device = connect(GetParam(), {{0x15, milliseconds(200)}, {0x42, milliseconds(100)}});
        const std::string trace = upgradeFpga();

        EXPECT_EQ(ui.mcuVersion, "Read MCU version error!");  // the failed query did not end the upgrade
        ASSERT_EQ(ui.messages.size(), 1u) << ::testing::PrintToString(ui.log());
        EXPECT_EQ(ui.messages[0].text, "Upgrade success, please restart device");
        ASSERT_EQ(device->images().size(), 1u);
        EXPECT_TRUE(device->images()[0].bytes == image);
        EXPECT_NE(trace.find("dropped a late reply to an earlier report: a version reply while an acknowledgement "
                             "was awaited\n"),
                  std::string::npos)
            << trace;
    }
}

TEST_P(LateReply, AcknowledgementOfAFailedStepIsNoVersion) {
    {
        // The last step's acknowledgement comes 50 ms after the step gave up, during the
        // version query pressed next, whose own reply comes 50 ms after that.
        auto device = connect(GetParam(), {{0x43, milliseconds(200)}, {0x15, milliseconds(100)}});
        upgradeFpga();
        EXPECT_EQ(ui.logCount(UpgradeErrorText(0x43) + " (time)\n"), 1);

        ::testing::internal::CaptureStdout();
        tool->QueryMcuVersion();
        const std::string trace = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(ui.mcuVersion, "MCU current version:V2.3");  // not V16.5 (A5 6C read as a version)
        EXPECT_NE(trace.find("dropped a late reply to an earlier report: an acknowledgement while a version reply "
                             "was awaited\n"),
                  std::string::npos)
            << trace;
    }
}

INSTANTIATE_TEST_SUITE_P(Links, LateReply, ::testing::Bool(), LinkName);

// The parameter: the input monitor runs (and takes the late reply), or not (the next
// exchange drops it before its report goes out).
using OwedNoMore = LateReply;

TEST_P(OwedNoMore, LateReplyDroppedBeforeTheNextReportOrLoggedByTheMonitor) {
    const bool monitor = GetParam();
    {
        auto setup = FastLoader();
        setup.replyDelay = milliseconds(200);  // the query gives up at 150 ms
        auto device = simulation.addBootloader(setup);
        makeTool(monitor);
        tool->OnConnect();
        tool->QueryMcuVersion();
        EXPECT_EQ(ui.mcuVersion, "Read MCU version error!");
        std::vector<uint8_t> late(65, 0);
        late[1] = 23;
        const std::string lateLine = MonitorLine(late.data(), 65) + "\n";
        EXPECT_TRUE(eventually([&] { return !monitor || ui.logCount(lateLine) == 1; }));
        std::this_thread::sleep_for(milliseconds(100));  // it has come by now

        // The first step is answered with a wrong envelope: that is its own reply, taken at
        // once, not one more late version reply to drop.
        device->setReplyDelay(milliseconds(0));
        device->setFaults({{0x42, -1, sim::BootFaultKind::WrongMagic}});
        upgradeFpga();
        EXPECT_EQ(ui.logCount(UpgradeErrorText(0x42) + " (time)\n"), 1);
        EXPECT_EQ(link().receiveBuffer[1], 0xA5);
        EXPECT_EQ(link().receiveBuffer[2], 0x6D);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, OwedNoMore, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InputMonitor" : "NextExchange"; });

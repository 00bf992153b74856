// Every step of both sequences failing in each way the converter can fail, on the instant
// link and at full speed: the upgrade ends with that step's error text, closes the package
// and leaves the buttons usable.

#include "tests/support/FpkWriter.h"
#include "tests/support/UpgradeCases.h"
#include "tests/upgrade/core/OpenFiles.h"
#include "tests/upgrade/core/UpgradeFixture.h"
#include "upgrade/core/UpgradeProcedure.h"

#include <cstdio>
#include <ostream>

using namespace flashlane;

namespace {

using Step = upgrade_cases::FaultStep;


using FaultCase = std::tuple<Step, sim::BootFaultKind, bool>;  // the step, how it fails, at full speed

std::string Name(const ::testing::TestParamInfo<FaultCase>& info) {
    const auto [step, kind, fullSpeed] = info.param;
    const char* kinds[] = {"NoReply", "WrongMagic", "Unplugged"};
    char name[48];
    std::snprintf(name, sizeof name, "Step%02X_%s%s", step.command, kinds[static_cast<int>(kind)],
                  fullSpeed ? "_FullSpeedLink" : "");
    return name;
}

}  // namespace

namespace sim {
// Has to live in the enum's own namespace, because the test framework finds it by
// argument-dependent lookup when it prints a parameter.
inline void PrintTo(BootFaultKind kind, std::ostream* out) { *out << static_cast<int>(kind); }
}  // namespace sim

class UpgradeFault : public UpgradeFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(UpgradeFault, EndsWithTheStepsErrorAndTheButtonsWorkAgain) {
    const auto [step, kind, fullSpeed] = GetParam();
    auto setup = FastLoader(fullSpeed);
    setup.faults = {{step.command, step.block, kind}};
    auto device = simulation.addBootloader(setup);
    makeTool();
    tool->OnConnect();
    ui.packagePath = fpk::Write(fpk::TempPath("fault.fpk"), upgrade_cases::FaultPackage());

    ::testing::internal::CaptureStdout();
    tool->OnUpgrade();
    std::fflush(stdout);
    const std::string trace = ::testing::internal::GetCapturedStdout();
    ui.pump();

    EXPECT_EQ(ui.logCount(UpgradeErrorText(step.command) + " (time)\n"), 1);
    int errors = 0;
    for (const auto& line : ui.log()) errors += line.starts_with("升级失败") ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(ui.messages.empty());
    // The same end as a value, with the reason the window's text does not give.
    const UpgradeOutcome& outcome = tool->state().outcome;
    EXPECT_EQ(outcome.end, UpgradeEnd::Failed);
    EXPECT_EQ(outcome.code, step.command);
    EXPECT_EQ(outcome.cause, kind == sim::BootFaultKind::NoReply      ? FailureCause::NoReply
                             : kind == sim::BootFaultKind::WrongMagic ? FailureCause::NotAcknowledged
                                                                      : FailureCause::LinkLost);
    EXPECT_EQ(outcome.switchedToLoader,
              step.command == 0x10 || step.command == 0x11 || step.command == 0x13 || step.command == 0x14);
    EXPECT_EQ(trace.find("all file send ok"), std::string::npos);
    EXPECT_EQ(trace.find("ERROR  41\n") != std::string::npos,
              step.command == 0x41 && kind != sim::BootFaultKind::WrongMagic);
    EXPECT_EQ(OpenDescriptors(ui.packagePath), 0);
    EXPECT_EQ(link().transferBusy.load(), 0);
    EXPECT_NE(ui.progress.back(), 100);

    if (kind == sim::BootFaultKind::Unplug) {
        EXPECT_EQ(link().connected.load(), 0);
        EXPECT_EQ(ui.status, "Disconnected");
        EXPECT_TRUE(ui.connectEnabled);
    } else {
        // Still connected: the version buttons answer again.
        ui.fpgaVersion.clear();
        tool->QueryFpgaVersion();
        EXPECT_EQ(ui.fpgaVersion, "FPGA current version:V1.2 ");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, UpgradeFault,
                         ::testing::Combine(::testing::ValuesIn(upgrade_cases::FaultSteps()),
                                            ::testing::Values(sim::BootFaultKind::NoReply,
                                                              sim::BootFaultKind::WrongMagic,
                                                              sim::BootFaultKind::Unplug),
                                            ::testing::Bool()),
                         Name);

TEST_F(UpgradeFixture, RescanThatFindsNothingFailsTheMcuStart) {
    auto setup = FastLoader();
    setup.restartDelay = std::chrono::milliseconds(70);  // gone at the rescan (100 ms), back at 140 ms
    simulation.addBootloader(setup);
    makeTool();
    tool->OnConnect();
    // The image name starts with "mcu", which selects the sequence with the restart into the
    // loader and so with the rescan under test.
    fpk::Package package;
    package.images = {{"mcu", 1, {}, 0, fpk::Pattern(100, 1)}};
    ui.packagePath = fpk::Write(fpk::TempPath("rescan.fpk"), package);
    tool->OnUpgrade();
    EXPECT_EQ(ui.logCount("升级失败，错误代码：0x0010 (time)\n"), 1);
    EXPECT_EQ(link().transferBusy.load(), 0);
}

namespace {

// The converter with its loader, one step's replies cut to their first bytes.
class CutReplies : public platform::SimulatedDevice {
public:
    CutReplies(std::shared_ptr<sim::BootloaderDevice> loader, uint8_t command, size_t length)
        : loader_(std::move(loader)), command_(command), length_(length) {}
    std::optional<int> inputReportLength() const override { return loader_->inputReportLength(); }
    std::vector<Reply> onOutputReport(std::span<const uint8_t> report) override {
        // The loader handles the complete report first, so its own state moves on as usual; only
        // what it answers is shortened.
        auto replies = loader_->onOutputReport(report);
        // Index 17 holds the command in a report, and the size is tested first so that a short
        // report is not read past its end. The min() below keeps resize() from padding a reply
        // already shorter than the limit.
        if (report.size() > 17 && report[17] == command_)
            for (auto& reply : replies) reply.bytes.resize(std::min(reply.bytes.size(), length_));
        return replies;
    }

private:
    std::shared_ptr<sim::BootloaderDevice> loader_;
    uint8_t command_;
    size_t length_;
};

}  // namespace

TEST_F(UpgradeFixture, ReplyTooShortToHoldTheMagicIsNoAcknowledgement) {
    // Each step follows an acknowledged one, whose A5 6C a short reply would leave in place.
    const struct {
        // Lengths 1 and 2 both end before index 2, where the second magic byte belongs. With
        // length 2 the A5 does arrive, so checking the first magic byte alone would wrongly accept
        // the reply.
        uint8_t command;
        size_t length;
    } cases[] = {{0x45, 1}, {0x41, 2}, {0x43, 1}, {0x43, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.command) << " cut to " << c.length);
        platform::HidInterfaceInfo info;
        info.vendorId = 0x0483;
        info.productId = 0x5750;
        // The returned path is kept because it is what unplugs this converter at the end of the
        // round.
        const auto path = simulation.backend().plug(
            info, std::make_shared<CutReplies>(std::make_shared<sim::BootloaderDevice>(FastLoader()), c.command, c.length));
        makeTool();
        tool->OnConnect();
        ASSERT_EQ(link().connected.load(), 1);
        ui.packagePath = fpk::Write(fpk::TempPath("short.fpk"), {.images = {{"fpga", 1, {}, 0, fpk::Pattern(1300, 1)}}});
        // All rounds share one window, so the log and messages of the previous round, and of this
        // connect, are dropped before the upgrade is judged.
        ui.clearLog();
        ui.messages.clear();

        tool->OnUpgrade();
        // The failure must be the last line logged, which shows that no further step ran after the
        // short reply.
        EXPECT_EQ(ui.log().back(), UpgradeErrorText(c.command) + " (time)\n");
        EXPECT_TRUE(ui.messages.empty());
        // The step started from a cleared buffer: nothing of the step before is left.
        for (size_t i = c.length; i < 3; ++i) EXPECT_EQ(link().receiveBuffer[i], 0) << i;

        // The tool goes before its converter, so none is left to react to the unplugging, and the
        // next round starts with a new tool and a single converter on the bus.
        tool.reset();
        simulation.backend().unplug(path);
    }
}

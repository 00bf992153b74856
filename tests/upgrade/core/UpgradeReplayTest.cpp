// An upgrade traced on the simulated loader and replayed from its capture (--trace, --replay):
// the converter restarts into its loader in the middle, and the replay must follow it there.

#include "platform/hid/TracingBackend.h"
#include "simulator/ReplaySimulation.h"
#include "tests/support/FpkWriter.h"
#include "tests/upgrade/core/UpgradeFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> WithoutTimes(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) lines.emplace_back(platform::TraceLineWithoutTime(line));
    return lines;
}

// Connects and upgrades with `package` over `backend`, traced to `file`; returns the messages
// the tool showed.
std::vector<flashlane::UiMessage> TracedUpgrade(platform::HidBackend& backend, const std::string& file,
                                                const std::string& package) {
    std::string error;
    auto trace = platform::ReportTrace::Open(file, error);
    EXPECT_TRUE(trace) << error;
    platform::TracingBackend traced(backend, trace);
    FakeUpgradeUi ui;
    ui.packagePath = package;
    flashlane::UpgradeTool tool(traced, ui, FastTiming());
    tool.StartLinkWorkers();
    tool.OnConnect();
    ::testing::internal::CaptureStdout();  // the procedure's debug trace
    tool.OnUpgrade();
    ::testing::internal::GetCapturedStdout();
    ui.pump();
    return ui.messages;
}

TEST(UpgradeReplay, TheReplayOfAnUpgradeFollowsTheConverterIntoItsLoader) {
    sim::LoaderSimulation simulation;
    auto setup = FastLoader();
    setup.loaderVendorId = 0x2EE4;  // the loader shows other IDs, on a node of its own
    setup.loaderProductId = 0x001A;
    auto converter = simulation.addBootloader(setup);
    simulation.addForeignInterfaces(false);
    fpk::Package package;
    package.images = {{"Fpga_main", 3, {}, 0, fpk::Pattern(700, 1)}, {"mcu_app", 2, {}, 0x08004000, fpk::Pattern(1100, 2)}};
    const std::string packagePath = fpk::Write(fpk::TempPath("replayed.fpk"), package);
    const std::string captureFile = fpk::TempPath("upgrade-capture.log");
    const std::string replayFile = fpk::TempPath("upgrade-replay.log");

    const auto captured = TracedUpgrade(simulation.backend(), captureFile, packagePath);
    ASSERT_EQ(captured.size(), 1u);
    ASSERT_EQ(captured[0].text, "Upgrade success, please restart device");
    ASSERT_EQ(converter->restarts(), 1);
    const std::string capture = ReadAll(captureFile);
    const auto lines = WithoutTimes(capture);
    // The converter's restart is in the capture: it went, and its loader came on another node.
    const auto gone = std::find(lines.begin(), lines.end(), "GONE /dev/hidraw0");
    ASSERT_NE(gone, lines.end());
    ASSERT_TRUE(std::any_of(gone, lines.end(), [&](const std::string& line) {
        return line.rfind("DEV " + converter->path() + " 2EE4 001A ", 0) == 0;
    }));

    std::string error;
    const auto read = sim::ReadCapture(capture, error);
    ASSERT_TRUE(read) << error;
    sim::ReplaySimulation replay(*read);
    const auto replayed = TracedUpgrade(replay.hid(), replayFile, packagePath);
    ASSERT_EQ(replayed.size(), 1u);
    EXPECT_EQ(replayed[0].text, "Upgrade success, please restart device");
    EXPECT_EQ(WithoutTimes(ReadAll(replayFile)), lines);
    EXPECT_EQ(replay.unansweredText(), "");
    for (const auto& file : {packagePath, captureFile, replayFile}) std::filesystem::remove(file);
}

}  // namespace

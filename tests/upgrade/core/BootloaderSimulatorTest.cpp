// The simulated loader the upgrade tests run against: it must refuse what a real one
// would, or the upgrade tests prove nothing.

#include "simulator/BootloaderOptions.h"
#include "simulator/LoaderSimulation.h"
#include "tests/upgrade/core/FakeUpgradeUi.h"
#include "upgrade/core/DeviceConnection.h"
#include "upgrade/core/IapFrames.h"
#include "upgrade/core/UpgradeTool.h"

#include <gtest/gtest.h>

#include <vector>

using namespace flashlane;
using std::chrono::milliseconds;

namespace {

// The vector starts zeroed at the full report size, so whatever the builder leaves untouched goes
// out as zero.
std::vector<uint8_t> Command(uint8_t command) {
    std::vector<uint8_t> frame(kIapReportSize);
    BuildIapCommandFrame(frame.data(), command);
    return frame;
}

// The payload is n bytes of 0x5A whatever the block number, so the received image can be checked
// for length and content, but two swapped blocks of equal size would look the same.
std::vector<uint8_t> Block(uint8_t command, uint16_t number, size_t n) {
    std::vector<uint8_t> data(n, 0x5A), frame(kIapReportSize);
    BuildIapBlockFrame(frame.data(), command, number, data.data(), n);
    return frame;
}

}  // namespace

TEST(BootloaderSimulator, AnswersOnlyWellFormedFramesInSequence) {
    sim::LoaderSimulation simulation;
    auto setup = sim::BootloaderSetup{};
    auto device = simulation.addBootloader(setup);
    auto handle = simulation.backend().open(device->path(), platform::HidAccess::ReadWrite).handle;
    // Flipping the lowest bit changes the byte whatever it held, where writing a fixed value could
    // happen to match. The frame is taken by value, so the caller's copy stays intact.
    auto corrupt = [](std::vector<uint8_t> frame, size_t at) {
        frame[at] ^= 0x01;
        return frame;
    };
    auto shortened = [](std::vector<uint8_t> frame) {
        frame.pop_back();
        return frame;
    };
    // The rows share one loader and run in order, each relying on the state left by those before
    // it. A refused frame must not advance the sequence: block 0 is still accepted after five bad
    // attempts at it and an early block 1. The corrupted offsets follow the data length: 531 is
    // 512 + 19 in the checksum and 120 is 100 + 20 in the end marker, so a changed block size
    // moves them too.
    const struct {
        const char* what;
        std::vector<uint8_t> frame;
        bool answered;
    } cases[] = {
        {"fpga begin", Command(0x42), true},
        {"data before the erase", Block(0x41, 0, 512), false},
        {"prepare", Command(0x45), true},
        {"erase", Command(0x40), true},
        {"block 1 before block 0", Block(0x41, 1, 512), false},
        {"bad checksum", corrupt(Block(0x41, 0, 512), 531), false},
        {"bad end marker", corrupt(Block(0x41, 0, 100), 120), false},
        {"data after the end marker", corrupt(Block(0x41, 0, 100), 200), false},
        {"short report", shortened(Block(0x41, 0, 10)), false},
        {"command with a block length", Block(0x43, 0, 10), false},
        {"block 0", Block(0x41, 0, 512), true},
        {"block 1 of 10 bytes", Block(0x41, 1, 10), true},
        {"finish", Command(0x43), true},
        {"mcu start outside the loader", Command(0x10), false},
    };
    uint8_t reply[512];
    for (const auto& c : cases) {
        // The write succeeds even for a frame the loader refuses; refusal shows only as silence.
        ASSERT_EQ(handle->write(c.frame, milliseconds(100)), platform::IoStatus::Ok) << c.what;
        // An expected reply gets a generous second, while expected silence costs the full timeout
        // and so gets only 20 ms.
        const int n = handle->read(reply, milliseconds(c.answered ? 1000 : 20));
        EXPECT_EQ(n > 0, c.answered) << c.what;
        if (n > 0) {
            EXPECT_EQ(reply[1] == 0xA5 && reply[2] == 0x6C, true) << c.what;
        }
    }
    // Only the two accepted blocks may reach the image: 512 + 10 = 522 bytes.
    ASSERT_EQ(device->images().size(), 1u);
    EXPECT_EQ(device->images()[0].bytes, std::vector<uint8_t>(522, 0x5A));
}

TEST(BootloaderSimulator, SimulateOptionsDescribeTheLoader) {
    std::string error;
    auto options = sim::ParseLoaderSimulationArguments(
        {"--simulate=boot:mcu=105:iap:as=2ee4:001b:late=5:noreply=41@3:unplug=0x13", "--sim-log", "x"}, error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(options->devices.size(), 1u);
    // Colons separate the options and also split the value of "as", so 2ee4:001b is one vendor and
    // product pair. The version is decimal, while fault commands are hex with or without 0x: 41@3
    // means command 0x41 at block 3.
    const sim::BootloaderSetup* boot = &options->devices[0];
    EXPECT_EQ(boot->mcuVersion, 105);
    EXPECT_TRUE(boot->iapMode);
    EXPECT_EQ(boot->loaderVendorId, 0x2EE4);
    EXPECT_EQ(boot->loaderProductId, 0x001B);
    EXPECT_EQ(boot->replyDelay, milliseconds(5));
    ASSERT_EQ(boot->faults.size(), 2u);
    EXPECT_EQ(boot->faults[0].command, 0x41);
    EXPECT_EQ(boot->faults[0].block, 3);
    EXPECT_EQ(boot->faults[1].kind, sim::BootFaultKind::Unplug);

    // In turn: a product that is not accepted, a version one above what a byte holds, a command
    // that is not hex, and an unknown word.
    for (const char* bad : {"boot:as=2ee4:001c", "boot:mcu=256", "boot:noreply=zz", "boot:bogus"})
        EXPECT_FALSE(sim::ParseLoaderSimulationArguments({std::string("--simulate=") + bad}, error)) << bad;
}

TEST(BootloaderSimulator, PlainSimulateGivesTheUpgradeToolALoaderFirst) {
    std::string error;
    auto options = sim::ParseLoaderSimulationArguments({"--simulate"}, error);
    ASSERT_TRUE(options);
    sim::LoaderSimulation simulation(*options);
    ASSERT_EQ(simulation.bootloaders().size(), 1u);

    FakeUpgradeUi ui;
    UpgradeTool tool(simulation.backend(), ui);
    tool.OnConnect();
    // Connecting takes the first accepted interface, so equal paths show that the loader comes
    // before whatever else is simulated.
    EXPECT_EQ(tool.link().devicePath(), simulation.bootloaders()[0]->path());
    tool.QueryMcuVersion();
    EXPECT_EQ(ui.mcuVersion, "MCU current version:V2.3");
}

TEST(BootloaderSimulator, AHandleThatIsNotReadKeepsTheFirst64Reports) {
    // As a hidraw node keeps at most 64 unread reports per open file: the write handle of
    // the upgrade tool, never read, must not hold every reply of an upgrade.
    sim::LoaderSimulation simulation;
    auto device = simulation.addBootloader({});
    auto writer = simulation.backend().open(device->path(), platform::HidAccess::Write).handle;
    // Opened before the first write, so that its own queue receives the replies caused by the
    // other handle.
    auto reader = simulation.backend().open(device->path(), platform::HidAccess::Read).handle;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(writer->write(Command(0x15), milliseconds(100)), platform::IoStatus::Ok);
    uint8_t reply[512];
    // The zero timeout ends the count at the first empty read, so the replies must already be
    // queued when the writes return.
    int kept = 0;
    while (reader->read(reply, milliseconds(0)) > 0) ++kept;
    EXPECT_EQ(kept, 64);
    // Once read, it takes reports again.
    ASSERT_EQ(writer->write(Command(0x46), milliseconds(100)), platform::IoStatus::Ok);
    ASSERT_GT(reader->read(reply, milliseconds(100)), 0);
    EXPECT_EQ(reply[1], 12);  // the FPGA version
}

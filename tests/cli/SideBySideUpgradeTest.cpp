// Two converters upgraded at once, each through its own upgrade object on a thread of its
// own, over timed full-speed links: neither's state, link or image reaches the other.

#include "cli/FirmwareAccess.h"
#include "platform/Trace.h"
#include "simulator/Simulation.h"
#include "tests/support/FpkWriter.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

std::vector<std::string> ConverterPaths(platform::HidBackend& backend) {
    std::vector<std::string> paths;
    for (const auto& info : backend.enumerate().value_or(std::vector<platform::HidInterfaceInfo>{}))
        if (info.vendorId == 0x0483 && info.productId == 0x5750) paths.push_back(info.path);
    return paths;
}

}  // namespace

TEST(SideBySideUpgrade, EachConverterGetsItsOwnImageAndItsOwnOutcome) {
    platform::SetTraceEnabled(false);
    sim::Simulation simulation;
    std::vector<std::shared_ptr<sim::ConverterDevice>> devices;
    for (const uint8_t mcu : {23, 31}) {
        sim::DeviceSetup setup;
        setup.model = "kv4470";
        setup.link = sim::FullSpeedLink();
        setup.loader.mcuVersion = mcu;
        devices.push_back(simulation.addConverter(setup));
    }
    const auto paths = ConverterPaths(simulation.backend());
    ASSERT_EQ(paths.size(), 2u);

    // Each its own package, and the second one's data step fails on its own converter.
    const std::vector<uint8_t> imageA = fpk::Pattern(3000, 1), imageB = fpk::Pattern(2000, 2);
    const std::string packageA = fpk::Write(fpk::TempPath("side-a.fpk"), {.images = {{"Fpga_a", 1, {}, 0, imageA}}});
    const std::string packageB = fpk::Write(fpk::TempPath("side-b.fpk"), {.images = {{"Fpga_b", 1, {}, 0, imageB}}});
    devices[1]->loader()->setFaults({{0x41, 3, sim::BootFaultKind::WrongMagic}});

    UpgradeResult results[2];
    std::thread threads[2];
    const std::string packages[2] = {packageA, packageB};
    for (int i = 0; i < 2; ++i)
        threads[i] = std::thread([&, i] {
            FirmwareAccess firmware(simulation.backend());
            OpenFailure failure;
            ASSERT_TRUE(firmware.open(paths[static_cast<size_t>(i)], failure));
            results[i] = firmware.upgrade(packages[i], nullptr, nullptr, nullptr);
        });
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(results[0].end, UpgradeEnd::Done);
    ASSERT_TRUE(results[0].mcuBefore);
    EXPECT_EQ(results[0].mcuBefore->text(), "V2.3");
    const auto received = devices[0]->loader()->images();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, imageA);

    EXPECT_EQ(results[1].end, UpgradeEnd::StepFailed);
    EXPECT_EQ(results[1].code, 0x41);
    EXPECT_EQ(results[1].reason, "the converter's reply was no acknowledgement");
    ASSERT_TRUE(results[1].mcuBefore);
    EXPECT_EQ(results[1].mcuBefore->text(), "V3.1");
    EXPECT_TRUE(devices[1]->loader()->images().empty());
}

// While the converter restarts into its loader another converter is plugged in on another
// USB port: the loader is the new device on the port the converter left, and the other one
// is sent nothing.
TEST(SideBySideUpgrade, TheLoaderIsFoundAgainOnItsOwnUsbPort) {
    platform::SetTraceEnabled(false);
    sim::Simulation simulation;
    sim::DeviceSetup setup;
    setup.model = "kv4470";
    setup.link = sim::FullSpeedLink();
    setup.usbPort = "1-1.3";
    setup.loader.restartDelay = std::chrono::milliseconds(300);
    const auto converter = simulation.addConverter(setup);
    const auto paths = ConverterPaths(simulation.backend());
    ASSERT_EQ(paths.size(), 1u);
    const std::vector<uint8_t> image = fpk::Pattern(1500, 3);
    const std::string package = fpk::Write(fpk::TempPath("port.fpk"), {.images = {{"Mcu_app", 2, {}, 0, image}}});

    UpgradeResult result;
    std::thread upgrade([&] {
        FirmwareAccess firmware(simulation.backend());
        OpenFailure failure;
        ASSERT_TRUE(firmware.open(paths[0], failure));
        result = firmware.upgrade(package, nullptr, nullptr, nullptr);
    });
    // Once the converter has left the bus, another one arrives elsewhere.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ConverterPaths(simulation.backend()).empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sim::DeviceSetup other = setup;
    other.usbPort = "1-1.4";
    const auto stranger = simulation.addConverter(other);
    upgrade.join();

    EXPECT_EQ(result.end, UpgradeEnd::Done) << result.reason;
    const auto received = converter->loader()->images();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, image);
    EXPECT_EQ(stranger->loader()->framesReceived(), 0);
}

// The conversation lock on the path users run: converters found by the hidapi backend (over the
// fake hidraw nodes and sysfs tree) are locked by the USB port sysfs gives them, and one that
// another program holds is not opened at all.

#include "devicelink/DeviceDiscovery.h"
#include "platform/hid/HidapiBackend.h"
#include "platform/hid/LockingBackend.h"
#include "tests/platform/ConverterNode.h"
#include "tests/support/LockHolderProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

bool IsConverterVersion(uint16_t versionNumber) { return versionNumber >= 1 && versionNumber <= 3; }

TEST(HidapiLock, ConvertersAreLockedByTheirUsbPortAndAHeldOneIsNotOpened) {
    fakehid::Reset();
    fakehid::FakeSysfs sysfs;
    platform::HidapiBackend hidapi(sysfs.root());
    auto first = fakehid::PlugConverter(sysfs, 3);   // on port 1-3
    auto second = fakehid::PlugConverter(sysfs, 4);  // on port 1-4
    char pattern[] = "/tmp/korventa-hidapi-lock-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    platform::LockingBackend backend(hidapi, dir, "korventa");

    DeviceTable table;
    ASSERT_EQ(ScanDevices(backend, table, IsConverterVersion), 2);
    ASSERT_EQ(OpenDevice(backend, table[0]), 0);
    ASSERT_NE(table[0].handle, nullptr);
    EXPECT_EQ(LockHolderProcess::Try(dir, "usb-1-3", "flashlane"), "busy " + std::to_string(::getpid()) + " korventa");
    {
        LockHolderProcess flashlane(dir, "usb-1-4", "flashlane");
        OpenFailure failure;
        ASSERT_EQ(OpenDevice(backend, table[1], &failure), 0);
        EXPECT_EQ(table[1].handle, nullptr);
        EXPECT_TRUE(failure.found);
        EXPECT_EQ(failure.error, platform::OpenError::InUse);
        EXPECT_EQ(failure.message, "in use by flashlane (pid " + std::to_string(flashlane.pid()) + ")");
        EXPECT_EQ(second->openHandles(), 0);  // its node was never opened
    }
    table[0].handle.reset();
    EXPECT_EQ(LockHolderProcess::Try(dir, "usb-1-3", "flashlane"), "held");
    std::filesystem::remove_all(dir);
}

}  // namespace

#include "devicelink/DevicePath.h"
#include "platform/hid/HidapiBackend.h"

#include <gtest/gtest.h>

namespace {

TEST(HidrawIdentity, ParsesIntoInstanceAndTail) {
    const std::string path =
        platform::HidrawInterfacePath("/dev/hidraw3", 0x0483, 0x5750, "0003:0483:5750.001A", "1-2.4:1.0");
    const ParsedDevicePath parsed = ParseDevicePath(path);
    EXPECT_EQ(parsed.vid, 0x483u);
    EXPECT_EQ(parsed.pid, 0x5750u);
    EXPECT_EQ(parsed.addr, 0x1Au);
    EXPECT_EQ(parsed.tail, "{1-2.4:1.0}");
    // Two converters that differ only in their instance stay apart.
    const std::string other =
        platform::HidrawInterfacePath("/dev/hidraw4", 0x0483, 0x5750, "0003:0483:5750.001B", "1-2.4:1.0");
    EXPECT_NE(ParseDevicePath(other).addr, parsed.addr);
    EXPECT_EQ(platform::HidrawInterfacePath("/dev/hidraw3", 1, 2, "", "1-2:1.0"), "/dev/hidraw3");
}

TEST(HidapiBackend, EnumeratesAndRefusesMissingNodes) {
    platform::HidapiBackend backend;
    EXPECT_TRUE(backend.enumerate().has_value());  // whatever this machine has, maybe nothing
    const auto opened = backend.open("/dev/hidraw-none", platform::HidAccess::ReadWrite);
    EXPECT_EQ(opened.handle, nullptr);
    EXPECT_NE(opened.error, platform::OpenError::None);
    auto watch = backend.watchRemovals([](const std::string&) {});
    watch.reset();  // stops its thread promptly
}

}  // namespace

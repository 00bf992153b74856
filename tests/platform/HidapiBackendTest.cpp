/*
 * Checks how a hidraw node is identified and how the backend and removal watch behave on the
 * machine running the tests. The identity tests need no device: they build a path from literal
 * names with HidrawInterfacePath and read it back through ParseDevicePath, so both must agree on
 * the format. The other tests touch the real system, so they accept any device list and skip where
 * udev cannot be monitored.
 */
#include "devicelink/DevicePath.h"
#include "platform/hid/HidapiBackend.h"
#include "platform/hid/UdevRemovalWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

TEST(HidrawIdentity, ParsesIntoInstanceAndTail) {
    const std::string path =
        platform::HidrawInterfacePath("/dev/hidraw3", 0x0483, 0x5750, "0003:0483:5750.001A", "1-2.4:1.0");
    const ParsedDevicePath parsed = ParseDevicePath(path);
    EXPECT_EQ(parsed.vid, 0x483u);
    EXPECT_EQ(parsed.pid, 0x5750u);
    // The instance is the hexadecimal part after the HID name's last dot: "001A" gives 0x1A.
    EXPECT_EQ(parsed.addr, 0x1Au);
    EXPECT_EQ(parsed.tail, "{1-2.4:1.0}");
    // Two converters that differ only in their instance stay apart.
    const std::string other =
        platform::HidrawInterfacePath("/dev/hidraw4", 0x0483, 0x5750, "0003:0483:5750.001B", "1-2.4:1.0");
    EXPECT_NE(ParseDevicePath(other).addr, parsed.addr);
    EXPECT_EQ(platform::UsbPortOfInterface("1-2.4:1.0"), "1-2.4");
    EXPECT_EQ(platform::UsbPortOfInterface(""), "");
}

// Without the names above it a node stands for itself, and two nodes stay two rows.
TEST(HidrawIdentity, ANodeWithoutItsParentsIsKnownByItself) {
    // One missing name is enough for the fallback: the second row has instance 001A, yet its
    // address is 13, the node's own number read as decimal. A node without a number gets 0.
    const struct {
        const char* node;
        const char* hidDevice;
        const char* usbInterface;
        uint32_t addr;
        const char* tail;
    } cases[] = {
        {"/dev/hidraw3", "", "1-2:1.0", 3, "{/dev/hidraw3}"},
        {"/dev/hidraw13", "0003:0483:5750.001A", "", 13, "{/dev/hidraw13}"},
        {"/dev/hidraw1", "", "", 1, "{/dev/hidraw1}"},
        {"/dev/hid-other", "", "", 0, "{/dev/hid-other}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        const ParsedDevicePath parsed =
            ParseDevicePath(platform::HidrawInterfacePath(c.node, 0x0483, 0x5750, c.hidDevice, c.usbInterface));
        EXPECT_EQ(parsed.vid, 0x483u);
        EXPECT_EQ(parsed.pid, 0x5750u);
        EXPECT_EQ(parsed.addr, c.addr);
        EXPECT_EQ(parsed.tail, c.tail);
    }
}

TEST(HidapiBackend, EnumeratesAndRefusesMissingNodes) {
    platform::HidapiBackend backend;
    EXPECT_TRUE(backend.enumerate().has_value());  // whatever this machine has, maybe nothing
    const auto opened = backend.open("/dev/hidraw-none", platform::HidAccess::ReadWrite);
    EXPECT_EQ(opened.handle, nullptr);
    // Which error is reported is left open; only a null handle without a reason fails.
    EXPECT_NE(opened.error, platform::OpenError::None);
}

// Sockets this process has open.
int OpenSockets() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // With an error_code, a descriptor that is already gone yields an empty path and is not
        // counted, instead of throwing.
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string().rfind("socket:", 0) == 0) ++count;
    }
    return count;
}

TEST(UdevRemovalWatch, ListensFromTheStartAndStopsAtOnce) {
    // Taken before the watch exists, so sockets already open cancel out in the comparison.
    const int before = OpenSockets();
    auto watch = std::make_unique<platform::UdevRemovalWatch>([](const std::string&) {});
    if (!watch->listening()) GTEST_SKIP() << "no udev monitor here";
    // The monitor's socket is there when the constructor returns: no removal can slip by.
    EXPECT_EQ(OpenSockets(), before + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // its thread is waiting now
    const auto start = std::chrono::steady_clock::now();
    watch.reset();
    // The reset includes the destructor, so a stop that sat out a longer wait would exceed this
    // limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

}  // namespace

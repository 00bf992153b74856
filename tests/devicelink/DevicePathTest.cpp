/*
 * Feeds device path strings to ParseDevicePath and checks the IDs, instance numbers and tail it
 * extracts. Paths that lack the expected parts yield zeros and empty text rather than an error. A
 * separate test covers the length limits.
 */
#include "devicelink/DevicePath.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    unsigned vid, pid;
    uint32_t addr;
    // The third and fourth '&'-separated values of the instance part: "7&ff&3&12" gives addr 0xff
    // (hexadecimal), index 3 and id 12 (decimal).
    int index, id;
    const char* tail;
};

class DevicePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(DevicePathTest, Fields) {
    const PathCase& c = GetParam();
    const ParsedDevicePath parsed = ParseDevicePath(c.path);
    EXPECT_EQ(parsed.vid, c.vid);
    EXPECT_EQ(parsed.pid, c.pid);
    EXPECT_EQ(parsed.addr, c.addr);
    EXPECT_EQ(parsed.index, c.index);
    EXPECT_EQ(parsed.id, c.id);
    EXPECT_EQ(parsed.tail, c.tail);
}

// The third path also shows that a tail ends at its first space.
INSTANTIATE_TEST_SUITE_P(
    Paths, DevicePathTest,
    testing::Values(
        PathCase{"\\\\?\\hid#vid_0483&pid_5750#7&2a6c0001&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}", 0x483,
                 0x5750, 0x2a6c0001, 0, 0, "{4d1e55b2-f16f-11cf-88cb-001111000030}"},
        // An interface suffix after the product ID: no instance number, no tail.
        PathCase{"\\\\?\\hid#vid_0483&pid_5750&mi_00#7&1&0&0000#{x}", 0x483, 0x5750, 0, 0, 0, ""},
        PathCase{"\\\\?\\hid#vid_0483&pid_5750#7&ff&3&12#tail with space", 0x483, 0x5750, 0xff, 3, 12, "tail"},
        PathCase{"/dev/hidraw3", 0, 0, 0, 0, 0, ""},
        PathCase{"", 0, 0, 0, 0, 0, ""},
        PathCase{"#vid_zz", 0, 0, 0, 0, 0, ""}));

TEST(DevicePath, LongPartsAreCut) {
    const std::string tail(100, 't');
    // The 40-character first part is stored as 16, yet parsing goes on behind it and still finds
    // 1f.
    const std::string path = "\\\\?\\hid#vid_0483&pid_5750#" + std::string(40, 'p') + "&1f&0&0#" + tail;
    const ParsedDevicePath parsed = ParseDevicePath(path);
    EXPECT_EQ(parsed.instanceText.size(), 16u);
    EXPECT_EQ(parsed.addr, 0x1fu);
    EXPECT_EQ(parsed.tail, std::string(63, 't'));

    // Only the first 511 bytes of a path are read.
    const std::string longPath = "\\\\?\\hid#vid_0483&pid_5750#7&1&0&0#" + std::string(600, 'x');
    EXPECT_EQ(ParseDevicePath(longPath).tail.size(), 63u);
    // 505 + 6 = 511, so reading stops right after "#vid_1"; the product ID, instance and tail are
    // out of reach.
    const std::string cutBeforeTail = std::string(505, 'a') + "#vid_1&pid_2#7&1&0&0#tail";
    EXPECT_EQ(ParseDevicePath(cutBeforeTail).tail, "");
}

}  // namespace

/*
 * Checks that ParseInputReportCaps reports the longest input report, including one byte for the
 * report id, and whether reports are numbered.
 */
#include "platform/hid/ReportDescriptor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The id byte counts even without report ids: 255 + 1 = 256. The larger output report is ignored.
TEST(ReportDescriptor, VendorPageWithoutReportIds) {
    // Usage page FF00, 255 bytes in, 576 bytes out.
    const std::vector<uint8_t> d = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00,
                                    0x75, 0x08, 0x96, 0xFF, 0x00, 0x09, 0x01, 0x81, 0x02, 0x96, 0x40, 0x02,
                                    0x09, 0x01, 0x91, 0x02, 0xC0};
    const auto caps = platform::ParseInputReportCaps(d);
    ASSERT_TRUE(caps);
    EXPECT_EQ(caps->inputReportLength, 256);
    EXPECT_FALSE(caps->numberedReports);
}

// Report 1 has 3 bytes, report 2 has 4 fields of 16 bits, or 8 bytes; with the id, 9.
TEST(ReportDescriptor, NumberedReportsTakeTheLongest) {
    const std::vector<uint8_t> d = {0x85, 0x01, 0x75, 0x08, 0x95, 0x03, 0x81, 0x02,
                                    0x85, 0x02, 0x75, 0x10, 0x95, 0x04, 0x81, 0x02};
    const auto caps = platform::ParseInputReportCaps(d);
    ASSERT_TRUE(caps);
    EXPECT_EQ(caps->inputReportLength, 9);
    EXPECT_TRUE(caps->numberedReports);
}

// A descriptor with no input report yields no result.
TEST(ReportDescriptor, MalformedOrOutputOnly) {
    EXPECT_FALSE(platform::ParseInputReportCaps(std::vector<uint8_t>{0x75, 0x08, 0x96, 0xFF}));  // cut short
    EXPECT_FALSE(platform::ParseInputReportCaps(std::vector<uint8_t>{0x75, 0x08, 0x95, 0x40, 0x91, 0x02}));
    EXPECT_FALSE(platform::ParseInputReportCaps(std::vector<uint8_t>{}));
}

}  // namespace

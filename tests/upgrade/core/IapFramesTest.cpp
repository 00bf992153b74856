/*
 * Pins down, byte by byte, the reports sent to the loader and the rule by which a reply counts as
 * an acknowledgement. Both builders fill a whole report: a zero byte, the magic A5 6C, a length
 * with its low byte first, header bytes, the data from index 18, a 16-bit checksum, the end byte
 * AE and zeros up to the report's end. The checksum and end byte follow the data directly, so
 * their place moves with the block size.
 */
#include "devicelink/ReportEnvelope.h"
#include "upgrade/core/Exchange.h"
#include "upgrade/core/IapFrames.h"

#include <gtest/gtest.h>

#include <vector>

using namespace flashlane;

namespace {

// Shows that nothing of the buffer's earlier content survives behind the end byte.
bool ZeroFrom(const uint8_t* frame, size_t from) {
    for (size_t i = from; i < kIapReportSize; ++i)
        if (frame[i] != 0) return false;
    return true;
}

}  // namespace

TEST(IapFrames, CommandReportChecksumAndEnvelope) {
    const struct {
        uint8_t command, sumLow, sumHigh;
    } cases[] = {{0x15, 0xC1, 0x01}, {0x46, 0xF2, 0x01}};
    for (const auto& c : cases) {
        uint8_t frame[kIapReportSize];
        std::fill(std::begin(frame), std::end(frame), 0xCC);  // the builder must overwrite it all
        EXPECT_EQ(BuildIapCommandFrame(frame, c.command), 577u);
        const uint8_t head[] = {0x00, 0xA5, 0x6C, 0x14, 0x02, 0x81, 0x01, 0x03};
        EXPECT_TRUE(std::equal(std::begin(head), std::end(head), frame));
        EXPECT_EQ(frame[17], c.command);
        // The checksum is the sum of the bytes from A5 up to the one before it, low byte first.
        // For command 0x15: A5 + 6C + 14 + 02 + 81 + 01 + 03 + 15 = 0x01C1, stored as C1 01.
        EXPECT_EQ(frame[530], c.sumLow);
        EXPECT_EQ(frame[531], c.sumHigh);
        EXPECT_EQ(frame[532], 0xAE);
        for (size_t i = 8; i < 17; ++i) EXPECT_EQ(frame[i], 0) << i;
        for (size_t i = 18; i < 530; ++i) ASSERT_EQ(frame[i], 0) << i;
        EXPECT_TRUE(ZeroFrom(frame, 533));
        EXPECT_TRUE(envelope::IsWellFormed(frame, sizeof frame));
    }
}

TEST(IapFrames, EmptyBlockMovesChecksumToTheFront) {
    uint8_t frame[kIapReportSize];
    std::fill(std::begin(frame), std::end(frame), 0xCC);
    BuildIapBlockFrame(frame, 0x41, 0, nullptr, 0);
    // The length equals the index of the end byte: 0x14 is 20 with no data, 0x17 is 23 with three
    // bytes, and 0x0214 is 532 for a full block.
    EXPECT_EQ(frame[3], 0x14);
    EXPECT_EQ(frame[4], 0x00);
    EXPECT_EQ(frame[18], 0xEB);
    EXPECT_EQ(frame[19], 0x01);
    EXPECT_EQ(frame[20], 0xAE);
    EXPECT_TRUE(ZeroFrom(frame, 21));
    EXPECT_TRUE(envelope::IsWellFormed(frame, sizeof frame));
}

TEST(IapFrames, ShortBlockCarriesNumberDataAndItsOwnChecksum) {
    uint8_t frame[kIapReportSize];
    const uint8_t data[] = {1, 2, 3};
    BuildIapBlockFrame(frame, 0x11, 1, data, 3);
    EXPECT_EQ(frame[3], 0x17);
    EXPECT_EQ(frame[4], 0x00);
    EXPECT_EQ(frame[8], 0x01);
    EXPECT_EQ(frame[9], 0x00);
    EXPECT_EQ(frame[18], 1);
    EXPECT_EQ(frame[19], 2);
    EXPECT_EQ(frame[20], 3);
    // The block number and the data are summed too: the header with length 0x17 and command 0x11
    // gives 0x1BE, block number 1 makes 0x1BF, and 1 + 2 + 3 brings it to 0x1C5.
    EXPECT_EQ(frame[21], 0xC5);
    EXPECT_EQ(frame[22], 0x01);
    EXPECT_EQ(frame[23], 0xAE);
    EXPECT_TRUE(ZeroFrom(frame, 24));

    // A number above 255 shows the byte order, low byte first, which block 1 alone could not show
    // at both positions.
    BuildIapBlockFrame(frame, 0x11, 0x0102, data, 3);
    EXPECT_EQ(frame[8], 0x02);
    EXPECT_EQ(frame[9], 0x01);
    EXPECT_TRUE(envelope::IsWellFormed(frame, sizeof frame));
}

TEST(IapFrames, FullBlockHasTheCommandLayoutAndLongerDataIsCut) {
    std::vector<uint8_t> data(600);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
    uint8_t full[kIapReportSize], cut[kIapReportSize];
    BuildIapBlockFrame(full, 0x41, 0xFFFF, data.data(), 512);
    // Of the 600 bytes only the first 512 may count. Comparing whole reports also proves that
    // length and checksum are worked out after the cut.
    BuildIapBlockFrame(cut, 0x41, 0xFFFF, data.data(), data.size());
    EXPECT_TRUE(std::equal(std::begin(full), std::end(full), cut));
    EXPECT_EQ(full[3], 0x14);
    EXPECT_EQ(full[4], 0x02);
    EXPECT_EQ(full[532], 0xAE);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 512, full + 18));
    EXPECT_TRUE(envelope::IsWellFormed(full, sizeof full));
}

// The magic sits at indexes 1 and 2, so at least three bytes must have arrived. With a count of 2
// the buffer still holds A5 6C, but the second byte was not part of this reply and must not be
// believed.
TEST(IapAck, NeedsTheMagicInTheBytesThatCame) {
    flashlane::UpgradeLink link;
    link.receiveBuffer[1] = 0xA5;
    link.receiveBuffer[2] = 0x6C;
    const struct {
        int count;
        uint8_t byte2;
        bool ack;
    } cases[] = {{0, 0x6C, false}, {1, 0x6C, false}, {2, 0x6C, false}, {3, 0x6C, true},
                 {65, 0x6C, true}, {65, 0x6D, false}};
    for (const auto& c : cases) {
        link.receiveBuffer[2] = c.byte2;
        EXPECT_EQ(flashlane::IsIapAck(link, c.count), c.ack) << c.count << " bytes";
    }
}

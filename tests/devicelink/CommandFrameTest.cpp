/*
 * Checks the 577-byte reports that the frame builders produce, offset by offset. Each frame built
 * here passes through ExpectEnvelope, which covers the parts common to all builders, and the test
 * then looks at the command area from byte 17 to 529. Literal checksums and sums worked out in the
 * tests back up the comparison with FrameChecksum, which is itself program code.
 */
#include "devicelink/CommandFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

namespace {

using Frame = std::array<uint8_t, envelope::kReportSize>;

// Low byte first, at offsets 530 and 531.
uint16_t StoredChecksum(const Frame& f) { return static_cast<uint16_t>(f[530] | (f[531] << 8)); }

// Everything a frame must hold whatever its builder: envelope, checksum, end marker, fill.
void ExpectEnvelope(const Frame& f) {
    const uint8_t header[] = {0x00, 0xA5, 0x6C, 0x14, 0x02, 0x81, 0x01, 0x03};
    for (size_t i = 0; i < sizeof header; ++i) EXPECT_EQ(f[i], header[i]) << "offset " << i;
    for (size_t i = 8; i <= 16; ++i) EXPECT_EQ(f[i], 0) << "offset " << i;
    EXPECT_EQ(StoredChecksum(f), FrameChecksum(CommandFrame{f}));
    EXPECT_EQ(f[532], 0xAE);
    // ASSERT stops at the first stray byte instead of reporting dozens; it leaves only this
    // helper, so the calling test carries on.
    for (size_t i = 533; i < f.size(); ++i) ASSERT_EQ(f[i], 0) << "offset " << i;
}

TEST(CommandFrame, ReadAllCommandMatchesTheKnownBytes) {
    const Frame f = BuildCommandFrame(0x50, 0x00).bytes;
    ASSERT_EQ(f.size(), 577u);
    ExpectEnvelope(f);
    EXPECT_EQ(f[17], 0x50);
    for (size_t i = 18; i < 530; ++i) ASSERT_EQ(f[i], 0) << "offset " << i;
    // The header bytes add up to 0x1AC, and 0x1AC + 0x50 = 0x01FC.
    EXPECT_EQ(f[530], 0xFC);
    EXPECT_EQ(f[531], 0x01);
}

TEST(CommandFrame, ExtendedCommandCarriesItsCommandTwiceAroundTheMarker) {
    const Frame f = BuildExtCommandFrame(0x31, 0x02).bytes;
    ExpectEnvelope(f);
    const uint8_t area[] = {0x31, 0xC9, 0xF0, 0x31, 0x02, 0x00, 0x00};
    for (size_t i = 0; i < sizeof area; ++i) EXPECT_EQ(f[17 + i], area[i]);
    EXPECT_EQ(StoredChecksum(f), 0x03C9);
}

TEST(CommandFrame, DataFrameLengthsFromEmptyToFullAndBeyond) {
    struct Case {
        size_t given;
        size_t stored;
    };
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{511, 511}, Case{600, 511}}) {
        std::vector<uint8_t> data(c.given, 0xFF);
        const Frame f = BuildDataFrame(0x5A, data).bytes;
        SCOPED_TRACE(c.given);
        ExpectEnvelope(f);
        EXPECT_EQ(f[17], 0x5A);
        // Only the low byte of the length fits: 511 is 0x1FF and is stored as 0xFF. 511 is also
        // the limit, because data from offset 19 then ends at 529, just before the checksum.
        EXPECT_EQ(f[18], static_cast<uint8_t>(c.stored));
        for (size_t i = 19; i < 530; ++i) ASSERT_EQ(f[i], i < 19 + c.stored ? 0xFF : 0) << "offset " << i;
        // The checksum wraps: only the low 16 bits of the sum are kept.
        const unsigned sum = 0x1AC + 0x5A + (c.stored & 0xFF) + 0xFF * static_cast<unsigned>(c.stored);
        // For 511 bytes the sum is 428 + 90 + 255 + 130305 = 131078, or 0x20006, so 0x0006 is
        // stored.
        EXPECT_EQ(StoredChecksum(f), sum & 0xFFFF);
    }
}

TEST(CommandFrame, LongFrames) {
    const uint8_t nine[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Frame f = BuildLongDataFrame(nine).bytes;
    ExpectEnvelope(f);
    // The third byte is the data length plus four: nine bytes give 0x0D, and the eight settings
    // below give 0x0C.
    const uint8_t head[] = {0x8A, 0xF9, 0x0D, 0x09, 0x8A};
    for (size_t i = 0; i < sizeof head; ++i) EXPECT_EQ(f[17 + i], head[i]);
    for (size_t i = 0; i < sizeof nine; ++i) EXPECT_EQ(f[22 + i], nine[i]);
    EXPECT_EQ(f[31], 0);

    // Takes just the first eight values; the zero check from offset 30 shows that the ninth is not
    // sent.
    const Frame s = BuildLongSettingsFrame(std::span<const uint8_t, 8>(nine, 8)).bytes;
    ExpectEnvelope(s);
    const uint8_t settingsHead[] = {0x8A, 0xF9, 0x0C, 0x09, 0x8B};
    for (size_t i = 0; i < sizeof settingsHead; ++i) EXPECT_EQ(s[17 + i], settingsHead[i]);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(s[22 + i], nine[i]);
    for (size_t i = 30; i < 530; ++i) ASSERT_EQ(s[i], 0) << "offset " << i;

    std::vector<uint8_t> tooLong(600, 0x11);
    const Frame l = BuildLongDataFrame(tooLong).bytes;
    // Matters most here: data running past offset 529 would overwrite the checksum and end marker.
    ExpectEnvelope(l);
    EXPECT_EQ(l[529], 0x11);  // 508 bytes fill offsets 22 to 529
}

}  // namespace

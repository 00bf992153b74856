/*
 * Builds packages with the fpk helpers and checks how they are read back, traced and validated.
 * PackageReader works strictly forward: the package header first, then for each image its record
 * followed by its data. A test must therefore read or skip all the data of one image before it
 * asks for the next record. CheckPackage works on a bare stream and gives either no value or the
 * reason for refusing it.
 */
#include "tests/support/FpkWriter.h"
#include "tests/support/UpgradeCases.h"
#include "upgrade/core/FirmwarePackage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

using namespace flashlane;

namespace {

std::istringstream AsStream(const fpk::Package& package) {
    // The string is built from the iterator range, not from a C string, so zero bytes inside the
    // package do not end it early.
    const auto bytes = fpk::Encode(package);
    return std::istringstream(std::string(bytes.begin(), bytes.end()));
}

}  // namespace

// The prefix matches in lower case, upper case or with a leading capital, but not in other
// mixtures such as "mCu". Whatever does not match counts as Fpga, including names shorter than
// three letters.
TEST(FirmwarePackage, ImageKindComesFromTheFirstThreeBytesOfTheName) {
    const struct {
        const char* name;
        ImageKind kind;
    } cases[] = {{"mcu_main", ImageKind::Mcu}, {"MCU2", ImageKind::Mcu}, {"Mcu", ImageKind::Mcu},
                 {"mCu", ImageKind::Fpga},     {"Fpga", ImageKind::Fpga}, {"", ImageKind::Fpga},
                 {"MC", ImageKind::Fpga}};
    for (const auto& c : cases) {
        SingleFileInfo record;
        std::copy_n(c.name, std::strlen(c.name), record.name.begin());
        EXPECT_EQ(KindOf(record), c.kind) << c.name;
    }
}

TEST(FirmwarePackage, DataAreReadInChunksOf512AndRecordsFollowTheirData) {
    // Pairs of image size and expected chunk lengths: no data gives no chunk, 512 exactly one full
    // chunk, 513 a second chunk of a single byte, and 1300 splits into 512 + 512 + 276.
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {0, {}}, {512, {512}}, {513, {512, 1}}, {1300, {512, 512, 276}}};
    fpk::Package package;
    for (size_t i = 0; i < cases.size(); ++i)
        package.images.push_back({"fpga" + std::to_string(i), 1, {}, 0, fpk::Pattern(cases[i].first, uint8_t(i))});
    package.trailing = {1, 2, 3};
    const auto path = fpk::Write(fpk::TempPath("chunks.fpk"), package);

    PackageReader reader;
    ASSERT_TRUE(reader.open(path));
    // The check runs on the reader's own stream before anything is read. It has to leave the
    // position at the start, or the header read below would begin in the wrong place.
    ASSERT_FALSE(CheckPackage(reader.stream()));
    MergeFileInfo header;
    ASSERT_TRUE(reader.ReadPackageHeader(header));
    ASSERT_EQ(header.count, 4);
    for (size_t i = 0; i < cases.size(); ++i) {
        SingleFileInfo record;
        ASSERT_TRUE(reader.ReadImageRecord(record));
        EXPECT_EQ(FieldText(record.name), "fpga" + std::to_string(i));
        ASSERT_EQ(record.size, cases[i].first);
        std::vector<int> chunks;
        std::vector<uint8_t> data;
        uint8_t buffer[kChunkSize];
        for (int remaining = record.size; remaining > 0;) {
            // The call is given the bytes still owed, not the buffer size, and caps them itself:
            // for 1300 the loop passes 1300, 788 and 276. Passing too much on the last round would
            // run into the next record.
            const int n = reader.ReadImageChunk(buffer, remaining);
            // Stops the test on a failed read; without it a result of 0 would leave remaining
            // unchanged and the loop would never end.
            ASSERT_GT(n, 0);
            chunks.push_back(n);
            data.insert(data.end(), buffer, buffer + n);
            // For the 513-byte image the second chunk has n = 1, so bytes 1 to 511 must be zero
            // and not leftovers of the first chunk.
            for (size_t k = n; k < kChunkSize; ++k) ASSERT_EQ(buffer[k], 0);  // zeroed first
            remaining -= n;
        }
        EXPECT_EQ(chunks, cases[i].second);
        EXPECT_EQ(data, package.images[i].data);
    }
}

TEST(FirmwarePackage, SkippingDataLandsOnTheNextRecord) {
    fpk::Package package;
    package.images = {{"fpga", 1, {}, 0, fpk::Pattern(700, 1)}, {"mcu", 2, {}, 0x08000000, fpk::Pattern(10, 2)}};
    PackageReader reader;
    ASSERT_TRUE(reader.open(fpk::Write(fpk::TempPath("skip.fpk"), package)));
    MergeFileInfo header;
    SingleFileInfo record;
    ASSERT_TRUE(reader.ReadPackageHeader(header));
    ASSERT_TRUE(reader.ReadImageRecord(record));
    // Moves over the 700 data bytes using the size in the record just read; without this the next
    // record would be taken from image data.
    ASSERT_TRUE(reader.SkipImageData(record));
    ASSERT_TRUE(reader.ReadImageRecord(record));
    EXPECT_EQ(FieldText(record.name), "mcu");
    EXPECT_EQ(record.addr, 0x08000000u);
    // The record is made by hand, so the distance to skip comes from the argument and not from
    // what was read last. Asking for 11 bytes must be reported as a failure.
    EXPECT_FALSE(reader.SkipImageData(SingleFileInfo{{}, 0, 11, 0}));  // only 10 bytes left
}

// The expected text fixes the number formats: version and id are signed decimals, the address is
// lower-case hex without a prefix, so 0x1ABC prints as 1abc. The 32-character name has no
// terminator, so printing must stop at the field's end.
TEST(FirmwarePackage, TraceNamesEveryField) {
    fpk::Package package;
    package.comName = std::string(32, 'C');  // fills the field: no zero byte
    package.fileName = "pkg";
    package.version = -3;
    package.images = {{"Fpga main", -7, {}, 0x1ABC, fpk::Pattern(5, 0)}};
    PackageReader reader;
    ASSERT_TRUE(reader.open(fpk::Write(fpk::TempPath("trace.fpk"), package)));
    MergeFileInfo header;
    SingleFileInfo record;
    ::testing::internal::CaptureStdout();
    reader.ReadPackageHeader(header);
    reader.ReadImageRecord(record);
    // Pushes out what stdio still buffers before the captured text is fetched.
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "***********************MergeFileInfo*************\n"
              "the com name is " + std::string(32, 'C') + "\n"
              "the file name is pkg\n"
              "the file version is -3\n"
              "the file count is 1\n"
              "*************************************************\n"
              "*****************SingleFileInfo******************\n"
              "the file name is Fpga main\n"
              "the file size is 5\n"
              "the file id is -7\n"
              "the file addr is 1abc\n"
              "*************************************************\n");
}

TEST(FirmwarePackage, DamagedPackagesAreRefusedWithTheirReason) {
    const auto cases = upgrade_cases::DamagedPackages();
    for (const auto& c : cases) {
        auto stream = AsStream(c.package);
        const auto reason = CheckPackage(stream);
        // A row without a reason describes a package that must be accepted.
        if (c.reason)
            EXPECT_EQ(reason, std::optional<std::string>(c.reason)) << c.what;
        else
            EXPECT_FALSE(reason) << c.what << ": " << reason.value_or("");
        // tellg() returns -1 while the stream is in a failed state, so flags left by a check that
        // hit the end must be cleared before the position can be compared.
        stream.clear();
        EXPECT_EQ(stream.tellg(), 0) << c.what;  // the check does not consume the package
    }
}

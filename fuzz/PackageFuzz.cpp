// A firmware package file as the upgrade reads it: the check before anything is sent, then
// the header, the records and every image's data in the order of an upgrade. A package the
// check accepts never ends early while it is read, and no read loops or overruns a buffer.
// korventa's inspect reads the same file: it lists at most the 8 records, all of them when
// the check accepts the package.

#include "cli/PackageSummary.h"
#include "fuzz/FuzzCheck.h"
#include "platform/Trace.h"
#include "upgrade/core/FirmwarePackage.h"

#include <sstream>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The package as a file, in memory: the reader opens a path.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("package.fpk", 0)) {}
    ~MemoryFile() { close(fd_); }
    std::string path(const uint8_t* data, size_t size) {
        FUZZ_CHECK(fd_ >= 0 && ftruncate(fd_, 0) == 0 && pwrite(fd_, data, size, 0) == static_cast<ssize_t>(size));
        return "/proc/self/fd/" + std::to_string(fd_);
    }

private:
    int fd_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace flashlane;
    platform::SetTraceEnabled(false);
    static MemoryFile file;

    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    const auto fault = CheckPackage(stream);
    FUZZ_CHECK(!fault || !fault->empty());

    const std::string path = file.path(data, size);
    const PackageSummary summary = SummarisePackage(path);
    FUZZ_CHECK(summary.opened && !summary.accepted);  // opened; its name has no .fpk
    FUZZ_CHECK(summary.images.size() <= static_cast<size_t>(kRecordSlots));
    if (!fault) FUZZ_CHECK(summary.images.size() == static_cast<size_t>(summary.count));

    PackageReader reader;
    FUZZ_CHECK(reader.open(path));
    MergeFileInfo header;
    if (!reader.ReadPackageHeader(header)) {
        FUZZ_CHECK(fault);
        return 0;
    }
    std::array<SingleFileInfo, kRecordSlots> records{};
    uint8_t chunk[kChunkSize];
    for (int i = 0; i < header.count && i < kRecordSlots; ++i) {
        if (!reader.ReadImageRecord(records[static_cast<size_t>(i)])) {
            FUZZ_CHECK(fault);
            return 0;
        }
        const SingleFileInfo& record = records[static_cast<size_t>(i)];
        if (KindOf(record) == ImageKind::Mcu || i % 2 == 0) {
            // Read chunk by chunk, as an image is sent.
            int remaining = record.size;
            while (remaining > 0) {
                const int want = remaining < static_cast<int>(kChunkSize) ? remaining : static_cast<int>(kChunkSize);
                const int n = reader.ReadImageChunk(chunk, remaining);
                FUZZ_CHECK(n >= 0 && n <= want);
                if (n != want) {
                    FUZZ_CHECK(fault);  // the data end early: the check said so
                    return 0;
                }
                remaining -= n;
            }
        } else if (!reader.SkipImageData(record)) {  // skipped, as FPGA images in IAP mode
            FUZZ_CHECK(fault);
            return 0;
        }
    }
    return 0;
}

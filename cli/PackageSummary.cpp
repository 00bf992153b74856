/*
 * Reads a package in one pass over its stream and gathers as much as is there, even from a package
 * that is refused. The verdict of CheckPackage is taken first but applied last, so a faulty file
 * still lists its complete records.
 */
#include "cli/PackageSummary.h"

#include "upgrade/core/FirmwarePackage.h"
#include "upgrade/core/UpgradeProcedure.h"

#include <cerrno>
#include <cstring>
#include <iterator>

PackageSummary SummarisePackage(const std::string& path, std::shared_ptr<const std::string>* read) {
    PackageSummary summary;
    flashlane::PackageReader reader;
    if (!reader.open(path)) {
        const platform::FileKind kind = reader.openedKind();
        // Only a path that exists as something else, such as a directory or a FIFO, is refused by
        // kind; the rest is reported through errno, with ENOENT standing in when errno is 0.
        if (kind != platform::FileKind::Missing && kind != platform::FileKind::Regular) {
            summary.reason = std::string("Invalid upgrade file: it is ") + platform::FileKindText(kind) + ", not a file.";
        } else {
            summary.unreadable = true;
            summary.reason = std::string("Open file failed (") + std::strerror(errno ? errno : ENOENT) + ")";
        }
        return summary;
    }
    if (read) {
        auto whole = std::make_shared<std::string>(std::istreambuf_iterator<char>(reader.stream()),
                                                   std::istreambuf_iterator<char>());
        *read = whole;
        // From here the reader works on the bytes in memory, so a later change of the file on disk
        // cannot make the summary differ from what the caller holds.
        reader.openBytes(*read);
    }
    summary.opened = true;
    std::istream& file = reader.stream();
    // The header is read next from this same stream, so the check has to leave it at the package's
    // start.
    const auto fault = flashlane::CheckPackage(file);

    // As much as is there: the header, then record after record while each is complete.
    uint8_t bytes[flashlane::kMergeFileInfoSize];
    file.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    if (static_cast<size_t>(file.gcount()) == sizeof bytes) {
        const flashlane::MergeFileInfo header = flashlane::ParseMergeFileInfo(bytes);
        summary.comName = flashlane::FieldText(header.comName);
        summary.fileName = flashlane::FieldText(header.fileName);
        summary.version = header.version;
        summary.count = header.count;
        // The count comes from the file: kRecordSlots caps it, and a negative one gives no
        // records.
        for (int i = 0; i < header.count && i < flashlane::kRecordSlots; ++i) {
            file.read(reinterpret_cast<char*>(bytes), flashlane::kSingleFileInfoSize);
            if (static_cast<size_t>(file.gcount()) != flashlane::kSingleFileInfoSize) break;
            const flashlane::SingleFileInfo record = flashlane::ParseSingleFileInfo(bytes);
            PackageImage image;
            image.name = flashlane::FieldText(record.name);
            image.mcu = flashlane::KindOf(record) == flashlane::ImageKind::Mcu;
            image.id = record.id;
            image.size = record.size;
            image.addr = record.addr;
            // Rounded up to whole blocks: 1000 bytes give 1511 / 512 = 2, and 512 give 1. The
            // 64-bit sum cannot overflow for a size near the int32_t limit.
            image.blocks = record.size > 0 ? static_cast<int>((static_cast<int64_t>(record.size) + 511) / 512) : 0;
            image.firstBlock = image.mcu ? 1 : 0;
            summary.images.push_back(image);
            // The next record follows this image's data, so the loop ends when that cannot be
            // skipped.
            if (!reader.SkipImageData(record)) break;
        }
    }
    // A wrong extension is reported ahead of a fault in the contents.
    if (!flashlane::HasPackageExtension(path)) {
        summary.reason = "the package's name does not end in \".fpk\"";
    } else if (fault) {
        summary.reason = "Invalid upgrade file: " + *fault + ".";
    } else {
        summary.accepted = true;
    }
    return summary;
}

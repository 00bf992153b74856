#pragma once
// Firmware package files (.fpk): a 72-byte header, then for each image a 44-byte record
// followed directly by the image's data. Little-endian numbers; text fields end with a zero
// byte when shorter than the field. The tool only reads packages.

#include "platform/RegularFile.h"

#include <array>
#include <cstdint>
#include <ext/stdio_filebuf.h>
#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace flashlane {

constexpr size_t kMergeFileInfoSize = 72;
constexpr size_t kSingleFileInfoSize = 44;
constexpr int kRecordSlots = 8;
constexpr size_t kChunkSize = 512;
// Block numbers travel as 16 bits: an image of more blocks would repeat numbers.
constexpr int32_t kMaxImageSize = 65535 * 512;

struct MergeFileInfo {
    std::array<char, 32> comName{};
    std::array<char, 32> fileName{};
    int32_t version = 0;
    int32_t count = 0;
};

struct SingleFileInfo {
    std::array<char, 32> name{};
    int32_t id = 0;
    int32_t size = 0;
    uint32_t addr = 0;
};

enum class ImageKind { Mcu, Fpga };
// MCU when the name starts with exactly "Mcu", "MCU" or "mcu"; FPGA otherwise.
ImageKind KindOf(const SingleFileInfo& record);

MergeFileInfo ParseMergeFileInfo(const uint8_t* bytes);   // 72 bytes
SingleFileInfo ParseSingleFileInfo(const uint8_t* bytes); // 44 bytes

// A field's text up to its first zero byte, at most the whole field.
std::string FieldText(const std::array<char, 32>& field);

// Why a package cannot be upgraded from, checked before anything is sent: the header, a
// record or an image's data end before the file does, more than 8 images, a negative size,
// an image too large to number its blocks, no image at all.
// nullopt when the package is sound. Reads the records, not the data; leaves the read
// position where it was.
std::optional<std::string> CheckPackage(std::istream& file);

// One package opened for binary reading, consumed strictly front to back.
class PackageReader {
public:
    // Opens the file at `path` (its bytes as given) without blocking on it. False when it
    // cannot be opened or is no regular file: openedKind() then tells which.
    bool open(const std::string& path);
    // Reads `bytes`, a package read into memory once, in place of a file.
    void openBytes(std::shared_ptr<const std::string> bytes);
    bool isOpen() const { return buffer_ != nullptr; }
    platform::FileKind openedKind() const { return kind_; }
    void close();
    std::istream& stream() { return file_; }

    // Reads the 72 header bytes into `header` and writes the header trace. False when the
    // header ends early (`header` is then left as it was).
    bool ReadPackageHeader(MergeFileInfo& header);
    // Reads the next 44 bytes into `slot` and writes the record trace. False when the
    // record ends early.
    bool ReadImageRecord(SingleFileInfo& slot);
    // Zeroes the 512-byte `buffer`, then reads min(remaining, 512) bytes of the current
    // image into it. Returns the number of bytes read: 0 when the data end early.
    int ReadImageChunk(uint8_t* buffer, int remaining);
    // Moves the read position forward by the record's size without reading. False when
    // that would leave the file.
    bool SkipImageData(const SingleFileInfo& record);

private:
    std::unique_ptr<std::streambuf> buffer_;
    std::istream file_{nullptr};
    platform::FileKind kind_ = platform::FileKind::Missing;
};

}  // namespace flashlane

/*
 * Turns the bytes of a firmware package into header and record structs, checks a whole package,
 * and reads one from front to back. PackageReader puts either a file or shared memory behind one
 * istream, so the same reading code serves both. After opening, the header is read, then for each
 * image its record, followed by its data in chunks or a skip over them; each call goes on where
 * the last one stopped. CheckPackage walks the same layout by itself and returns to its starting
 * position, so it can run before the reading calls.
 */
#include "upgrade/core/FirmwarePackage.h"

#include "platform/Trace.h"

#include <algorithm>
#include <cstring>

namespace flashlane {

namespace {

// Built byte by byte, so the host's byte order and the pointer's alignment do not matter. The
// bytes 00 02 00 00 give 512, FF FF FF FF gives -1.
int32_t I32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Copies the whole field; it may hold no zero byte, so read it through FieldText and not as a C
// string.
void CopyField(std::array<char, 32>& field, const uint8_t* p) { std::memcpy(field.data(), p, field.size()); }

// Reads exactly `count` bytes; false when the file ends first.
bool ReadExactly(std::istream& file, uint8_t* buffer, size_t count) {
    // A short read also sets the stream's eof and fail bits; seeking or reading further needs a
    // clear() first.
    file.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
    return static_cast<size_t>(file.gcount()) == count;
}

// A read-only stream over bytes that several readers share.
class SharedBytes : public std::streambuf {
public:
    // Holds a share of the bytes, so they live as long as the stream buffer; the pointer must not
    // be null. The whole string is the read area, and its end is the end of the stream.
    explicit SharedBytes(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {
        char* begin = const_cast<char*>(bytes_->data());  // only ever read
        setg(begin, begin, begin + bytes_->size());
    }

protected:
    // Needed for tellg and seekg: the base class's seeks just fail, and CheckPackage and
    // SkipImageData depend on both.
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        const off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? gptr() - eback()
                                                                                          : egptr() - eback();
        return seekpos(pos_type(base + offset), std::ios_base::in);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode) override {
        const off_type at = off_type(position);
        // The position just past the last byte is valid, as measuring the length seeks there.
        // Anything outside gives -1, which makes seekg set the fail bit.
        if (at < 0 || at > egptr() - eback()) return pos_type(off_type(-1));
        setg(eback(), eback() + at, egptr());
        return position;
    }

private:
    std::shared_ptr<const std::string> bytes_;
};

}  // namespace

// Only the first three bytes count, and only in these three spellings: "Mcu_a" is Mcu, "MCu" is
// Fpga.
ImageKind KindOf(const SingleFileInfo& record) {
    const std::string_view head(record.name.data(), 3);
    return head == "Mcu" || head == "MCU" || head == "mcu" ? ImageKind::Mcu : ImageKind::Fpga;
}

MergeFileInfo ParseMergeFileInfo(const uint8_t* bytes) {
    MergeFileInfo info;
    CopyField(info.comName, bytes);
    CopyField(info.fileName, bytes + 32);
    info.version = I32(bytes + 64);
    info.count = I32(bytes + 68);
    return info;
}

// The id comes before the size, at offsets 32, 36 and 40. The address is turned back to unsigned,
// so values from 0x80000000 up stay positive.
SingleFileInfo ParseSingleFileInfo(const uint8_t* bytes) {
    SingleFileInfo info;
    CopyField(info.name, bytes);
    info.id = I32(bytes + 32);
    info.size = I32(bytes + 36);
    info.addr = static_cast<uint32_t>(I32(bytes + 40));
    return info;
}

// Without a zero byte the search ends at the field's end, and all 32 characters are taken.
std::string FieldText(const std::array<char, 32>& field) {
    return std::string(field.data(), std::find(field.begin(), field.end(), '\0') - field.begin());
}

std::optional<std::string> CheckPackage(std::istream& file) {
    // An earlier read to the end may have left error bits, with which tellg would return -1.
    file.clear();
    const auto start = file.tellg();
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg() - start;
    file.seekg(start);
    if (!file || length < 0) return "the file cannot be read";

    // Bytes accounted for since the start position; it never exceeds the length, so the remainders
    // below are not negative.
    std::streamoff at = 0;
    // Every refusal from here on goes through this, so the caller gets the stream back usable and
    // at its old position.
    auto failWith = [&](std::string reason) -> std::optional<std::string> {
        file.clear();
        file.seekg(start);
        return reason;
    };
    if (length < static_cast<std::streamoff>(kMergeFileInfoSize)) return failWith("the header ends early");
    uint8_t bytes[kMergeFileInfoSize];
    if (!ReadExactly(file, bytes, kMergeFileInfoSize)) return failWith("the header ends early");
    const MergeFileInfo header = ParseMergeFileInfo(bytes);
    at += kMergeFileInfoSize;
    // Nothing to write: an upgrade from it would report a success that is none.
    if (header.count <= 0) return failWith("it holds no image");
    if (header.count > kRecordSlots)
        return failWith("it holds " + std::to_string(header.count) + " images, at most " +
                        std::to_string(kRecordSlots) + " are allowed");
    for (int i = 0; i < header.count; ++i) {
        const std::string which = "image " + std::to_string(i + 1);
        // The buffer was sized for the 72-byte header, so a 44-byte record fits.
        if (length - at < static_cast<std::streamoff>(kSingleFileInfoSize) ||
            !ReadExactly(file, bytes, kSingleFileInfoSize))
            return failWith("the record of " + which + " ends early");
        at += kSingleFileInfoSize;
        const SingleFileInfo record = ParseSingleFileInfo(bytes);
        // Must come before the end check: a negative size would pass that and move the position
        // backwards.
        if (record.size < 0) return failWith("the size of " + which + " is negative");
        if (record.size > kMaxImageSize) return failWith(which + " is larger than the 65535 blocks a transfer can number");
        // One image of 1000 bytes needs 72 + 44 + 1000 = 1116 bytes. Bytes after the last image
        // are not looked at.
        if (length - at < record.size) return failWith("the data of " + which + " end early");
        at += record.size;
        file.seekg(start + at);
    }
    file.clear();
    file.seekg(start);
    return std::nullopt;
}

bool PackageReader::open(const std::string& path) {
    // The old package is closed even when the new one then fails to open.
    close();
    const platform::OpenedFile opened = platform::OpenRegularFile(path);
    kind_ = opened.kind;
    if (opened.fd < 0) return false;
    // The buffer takes over the descriptor and closes it when destroyed.
    buffer_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(opened.fd, std::ios::in | std::ios::binary);
    file_.rdbuf(buffer_.get());
    file_.clear();
    return true;
}

void PackageReader::openBytes(std::shared_ptr<const std::string> bytes) {
    close();
    kind_ = platform::FileKind::Regular;
    buffer_ = std::make_unique<SharedBytes>(std::move(bytes));
    file_.rdbuf(buffer_.get());
    file_.clear();
}

void PackageReader::close() {
    // Detached first, so the stream never points to a destroyed buffer. A stream without a buffer
    // stays in the bad state even after clear(), so reads on a closed reader fail.
    file_.rdbuf(nullptr);
    buffer_.reset();  // closes the file
    file_.clear();
}

bool PackageReader::ReadPackageHeader(MergeFileInfo& header) {
    uint8_t bytes[kMergeFileInfoSize];
    if (!ReadExactly(file_, bytes, sizeof bytes)) return false;
    header = ParseMergeFileInfo(bytes);
    platform::Trace("***********************MergeFileInfo*************\n");
    platform::Trace("the com name is %s\n", FieldText(header.comName).c_str());
    platform::Trace("the file name is %s\n", FieldText(header.fileName).c_str());
    platform::Trace("the file version is %d\n", header.version);
    platform::Trace("the file count is %d\n", header.count);
    platform::Trace("*************************************************\n");
    return true;
}

bool PackageReader::ReadImageRecord(SingleFileInfo& slot) {
    uint8_t bytes[kSingleFileInfoSize];
    if (!ReadExactly(file_, bytes, sizeof bytes)) return false;
    slot = ParseSingleFileInfo(bytes);
    platform::Trace("*****************SingleFileInfo******************\n");
    platform::Trace("the file name is %s\n", FieldText(slot.name).c_str());
    platform::Trace("the file size is %d\n", slot.size);
    platform::Trace("the file id is %d\n", slot.id);
    platform::Trace("the file addr is %x\n", slot.addr);
    platform::Trace("*************************************************\n");
    return true;
}

// The buffer must hold 512 bytes whatever remains. An image of 1000 bytes comes as 512, then 488
// followed by 24 zeros. If the file ends within a chunk, the count is smaller than asked for, so
// callers must compare it.
int PackageReader::ReadImageChunk(uint8_t* buffer, int remaining) {
    std::memset(buffer, 0, kChunkSize);
    if (remaining <= 0) return 0;
    const auto want = std::min<size_t>(static_cast<size_t>(remaining), kChunkSize);
    file_.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(want));
    return static_cast<int>(file_.gcount());
}

bool PackageReader::SkipImageData(const SingleFileInfo& record) {
    if (record.size < 0) return false;
    file_.clear();
    const auto here = file_.tellg();
    file_.seekg(0, std::ios::end);
    const auto end = file_.tellg();
    // The end is measured because a file stream can seek past its end without an error. On failure
    // the position goes back to where the data begin.
    if (!file_ || end - here < record.size) {
        file_.clear();
        file_.seekg(here);
        return false;
    }
    file_.seekg(here + static_cast<std::streamoff>(record.size));
    return static_cast<bool>(file_);
}

}  // namespace flashlane

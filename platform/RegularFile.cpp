/*
 * Opens a named file for reading only if it proves to be a regular file, and otherwise reports its
 * kind or the errno. One classifier judges the name twice, first through stat and then through
 * fstat on the descriptor; only a file that passes both comes back with an open descriptor and its
 * identity. The caller owns that descriptor and has to close it.
 */
#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileKind KindOf(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    if (S_ISDIR(info.st_mode)) return FileKind::Directory;
    if (S_ISFIFO(info.st_mode)) return FileKind::Fifo;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return FileKind::Device;
    if (S_ISSOCK(info.st_mode)) return FileKind::Socket;
    return FileKind::Other;
}

}  // namespace

OpenedFile OpenRegularFile(const std::string& path) {
    OpenedFile result;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        result.error = errno;
        return result;
    }
    result.kind = KindOf(info);
    if (result.kind != FileKind::Regular) return result;
    // Non-blocking, in case the name now stands for a FIFO or a device.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    // fstat looks at the opened file itself, so the kind and the identity below belong to the
    // descriptor even when the name has since moved to another file.
    if (::fstat(fd, &info) != 0 || (result.kind = KindOf(info)) != FileKind::Regular) {
        result.error = errno;
        ::close(fd);
        return result;
    }
    result.identity = {info.st_dev, info.st_ino};
    // O_NONBLOCK served only the open; with it cleared, the caller's reads wait for data.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    result.fd = fd;
    return result;
}

bool CanOpenRegularFile(const std::string& path) {
    const OpenedFile opened = OpenRegularFile(path);
    if (opened.fd < 0) return false;
    ::close(opened.fd);
    return true;
}

const char* FileKindText(FileKind kind) {
    switch (kind) {
    case FileKind::Directory: return "a directory";
    case FileKind::Fifo: return "a FIFO";
    case FileKind::Device: return "a device";
    case FileKind::Socket: return "a socket";
    default: return "not a regular file";
    }
}

}  // namespace platform

#pragma once
// Opening a file that the user named (a firmware package) for reading, without ever
// blocking: a FIFO, a directory, a device or a socket is refused before it is opened, and
// again after opening in case the name was swapped meanwhile. The path is used as the
// bytes it holds, whatever their encoding.

#include <string>
#include <sys/types.h>

namespace platform {

// Which file a descriptor or path stands for, whatever name or link led to it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

enum class FileKind { Missing, Regular, Directory, Fifo, Device, Socket, Other };

struct OpenedFile {
    int fd = -1;                         // open for reading, blocking reads; -1 when refused
    FileKind kind = FileKind::Missing;   // what the path names
    int error = 0;                       // errno of a failed stat or open
    FileIdentity identity;               // of the file opened
};

OpenedFile OpenRegularFile(const std::string& path);
// Whether OpenRegularFile() would succeed; nothing stays open.
bool CanOpenRegularFile(const std::string& path);

// "a directory", "a FIFO", "a device", "a socket", "not a regular file".
const char* FileKindText(FileKind kind);

}  // namespace platform

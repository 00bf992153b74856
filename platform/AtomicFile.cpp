#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace platform {

namespace {

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view text, const struct stat* old,
                           std::string& error) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        // Appended piece by piece: gcc 12 at -O3 takes "." + a temporary string for an
        // overlapping copy and warns.
        std::string name(1, '.');
        name.append(target.filename().string()).append(1, '.').append(std::to_string(::getpid()));
        name.append(1, '.').append(std::to_string(counter++)).append(".tmp");
        temporary = directory / name;
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) {
            error = std::generic_category().message(errno);
            return false;
        }
    }
    const auto fail = [&](int cause) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        error = std::generic_category().message(cause);
        return false;
    };

    if (old) {
        // Only root can give the file back to its owner; for anyone else the owner is already right.
        if (::geteuid() == 0) (void)::fchown(fd, old->st_uid, old->st_gid);
        if (::fchmod(fd, old->st_mode & 07777) != 0) return fail(errno);
    }
    if (!WriteAll(fd, text)) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(errno);

    // The rename itself reaches the disk with the directory. The file is already in place, and
    // some file systems cannot flush a directory, so a failure here does not fail the write.
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform

#include "platform/ProfileFile.h"

#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {

namespace {

std::string ErrorText(int error) { return std::generic_category().message(error); }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, for callers that must know whether the last data reached the file.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

struct FileText {
    ProfileProblem problem = ProfileProblem::None;
    std::string reason;
    std::string text;
    struct stat info {};
};

FileText Problem(ProfileProblem problem, std::string reason) {
    FileText result;
    result.problem = problem;
    result.reason = std::move(reason);
    return result;
}

// O_NONBLOCK: opening a FIFO without a writer, or a device, must not wait. Only a regular file
// is read, and at most one byte more than the limit, to tell a file that grows meanwhile.
FileText ReadProfileText(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return Problem(error == ENOENT ? ProfileProblem::Missing : ProfileProblem::Unreadable, ErrorText(error));
    }
    FileDescriptor file(fd);
    FileText result;
    if (::fstat(file.get(), &result.info) != 0) return Problem(ProfileProblem::Unreadable, ErrorText(errno));
    if (!S_ISREG(result.info.st_mode)) {
        return Problem(ProfileProblem::NotRegularFile,
                       S_ISDIR(result.info.st_mode) ? ErrorText(EISDIR) : std::string("not a regular file"));
    }
    const std::string tooLarge = "larger than " + std::to_string(kProfileSizeLimit) + " bytes";
    if (result.info.st_size > static_cast<off_t>(kProfileSizeLimit)) return Problem(ProfileProblem::TooLarge, tooLarge);

    result.text.resize(kProfileSizeLimit + 1);
    std::size_t total = 0;
    while (total < result.text.size()) {
        const ssize_t got = ::read(file.get(), result.text.data() + total, result.text.size() - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Problem(ProfileProblem::Unreadable, ErrorText(errno));
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    if (total > kProfileSizeLimit) return Problem(ProfileProblem::TooLarge, tooLarge);
    result.text.resize(total);
    return result;
}

ProfileWriteResult Failure(std::string error) { return {false, std::move(error)}; }

// A link is followed only when every link on the way and the file at its end belong to the
// user running the program: anyone may plant a link in a directory they can write, and a
// program run as root would otherwise rewrite whatever file it names. A link that leads to no
// file is not followed either: there is no file of the user's at its end, and the save would
// create one wherever the link points.
// Empty when the links may be followed, else why not, naming the link.
std::string WhyLinkIsNotFollowed(const std::filesystem::path& path) {
    const uid_t user = ::geteuid();
    const std::string refused = path.string() + " is a symbolic link ";
    const std::string notFollowed = "; it is not followed";
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR) return refused + "that leads to no file" + notFollowed;
            return refused + "whose file cannot be reached (" + ErrorText(error) + ")" + notFollowed;
        }
        if (info.st_uid != user) {
            return refused + "that another user owns or that leads to another user's file" + notFollowed;
        }
        if (!S_ISLNK(info.st_mode)) return {};
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(at, error);
        if (error) return refused + "whose file cannot be reached (" + error.message() + ")" + notFollowed;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return refused + "that leads round in a loop" + notFollowed;
}

}  // namespace

ProfileLoad LoadProfile(const std::filesystem::path& path, std::span<const ProfileKey> keys) {
    FileText file = ReadProfileText(path);
    ProfileLoad load;
    if (file.problem != ProfileProblem::None) {
        load.problem = file.problem;
        load.reason = std::move(file.reason);
        return load;
    }
    PrivateProfile profile = PrivateProfile::Parse(file.text);
    bool known = keys.empty();
    for (const ProfileKey& key : keys) known = known || profile.contains(key.section, key.key);
    if (!known) {
        load.problem = ProfileProblem::NoKnownKeys;
        load.reason = "holds none of the settings";
        return load;
    }
    load.profile = std::move(profile);
    return load;
}

ProfileWriteResult ReplaceFileWhole(const std::filesystem::path& path, std::string_view text) {
    std::string error;
    if (!ReplaceFileAtomically(path, text, nullptr, error)) return Failure(error);
    return {true, {}};
}

ProfileWriteResult SaveProfile(const std::filesystem::path& path, std::span<const ProfileEdit> edits) {
    std::filesystem::path target = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (std::string why = WhyLinkIsNotFollowed(path); !why.empty()) return Failure(std::move(why));
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) return Failure(ErrorText(errno));
        target = resolved;
        std::free(resolved);
    }

    FileText old = ReadProfileText(target);
    const bool exists = old.problem != ProfileProblem::Missing;
    if (exists && old.problem != ProfileProblem::None) return Failure(std::move(old.reason));
    // A read-only file is not replaced even where its directory would allow it.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Failure(ErrorText(errno));

    PrivateProfile profile = exists ? PrivateProfile::Parse(old.text) : PrivateProfile();
    for (const ProfileEdit& edit : edits) {
        if (!profile.set(edit.section, edit.key, edit.value)) {
            return Failure("cannot write key \"" + edit.key + "\" of section \"" + edit.section + "\"");
        }
    }
    std::string error;
    if (!ReplaceFileAtomically(target, profile.text(), exists ? &old.info : nullptr, error)) return Failure(error);
    return {true, {}};
}

}  // namespace platform

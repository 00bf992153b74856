#pragma once
// Settings files on disk: loaded once and read key by key, or saved whole in one step.
//
// A page that loads settings calls LoadProfile with the keys it stores and, when the result is
// usable, reads each key from the profile (ReadSettingByte). When it is not usable the page
// changes nothing and can name the file and the reason.
//
// A page that saves settings builds all its key=value pairs and calls SaveProfile once. The
// file gets the text the same writes made key by key would give (PrivateProfile::set): a new
// file is "[Section]\r\nkey=value\r\n..." in the order of the writes; an existing file keeps
// its other sections, keys, comments, line order and line ends. The text is written to a new
// file in the same directory, flushed to disk and renamed over the old one, so a failed or
// interrupted save leaves the old file as it was and no temporary file behind.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/PrivateProfile.h"

namespace platform {

// Larger files are not settings files of these programs and are not read.
inline constexpr std::size_t kProfileSizeLimit = 64 * 1024;

struct ProfileKey {
    std::string_view section;
    std::string_view key;
};

enum class ProfileProblem {
    None,
    Missing,          // no such file (or a directory on its path is missing)
    NotRegularFile,   // a directory, a FIFO, a device, a socket
    TooLarge,         // more than kProfileSizeLimit bytes
    Unreadable,       // opening or reading failed: no permission, an I/O error
    NoKnownKeys,      // holds none of the keys asked about
};

struct ProfileLoad {
    ProfileProblem problem = ProfileProblem::None;
    std::string reason;       // empty when usable, else a short English text ("Is a directory")
    PrivateProfile profile;   // the file's text when usable, else empty

    bool usable() const { return problem == ProfileProblem::None; }
};

// Opens without ever waiting (a FIFO or device is refused, not read) and reads at most
// kProfileSizeLimit bytes. With keys given, a file holding none of them is not usable either;
// with none given, any readable regular file is.
ProfileLoad LoadProfile(const std::filesystem::path& path, std::span<const ProfileKey> keys = {});

struct ProfileEdit {
    std::string section;
    std::string key;
    std::string value;
};

struct ProfileWriteResult {
    bool ok = false;
    std::string error;  // why the file was left as it was; empty on success

    explicit operator bool() const { return ok; }
};

// Applies the edits in order and replaces the file with the result. Fails, leaving the file as
// it was, when the existing file cannot be read (see LoadProfile; its keys are not checked) or
// written (a read-only file or directory, a full disk), or when an edit names a section or key
// that cannot be written (see PrivateProfile::set). A symbolic link is followed (the file it
// points to is replaced) only when it, every further link on the way and that file belong to
// the user running the program; otherwise (another user's link or file, a link to no file, a
// loop) the save is refused with a text that names the link and says which, and nothing
// changes. A replaced file keeps its permission bits; a new one gets 0666 less
// the umask.
ProfileWriteResult SaveProfile(const std::filesystem::path& path, std::span<const ProfileEdit> edits);

// Replaces the file with `text` whole, never half: a new file beside it, flushed to disk and
// renamed over it (a link in its place is replaced, not followed). On failure the file is
// as it was.
ProfileWriteResult ReplaceFileWhole(const std::filesystem::path& path, std::string_view text);

}  // namespace platform

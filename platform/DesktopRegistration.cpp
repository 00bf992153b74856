/*
 * Installs and removes a program's menu entry, MIME package and optional icon under a given data
 * directory. Registering and unregistering both get their paths from one list, built only after
 * the names have been checked, so removal looks for the same files that were written. Each file is
 * written beside its final place and renamed over it, and afterwards the desktop's cache tools are
 * run as child processes. Failures are reported in the result's error text.
 */
#include "platform/DesktopRegistration.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the cache
// tools inherit the environment.
extern char** environ;

namespace platform {

namespace fs = std::filesystem;

namespace {

// These names become parts of paths, so a slash or a leading dot (which covers "..") could lead
// out of the intended directory. The loop reads unsigned bytes because a UTF-8 byte in a signed
// char would be negative and count as a control character.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    for (const unsigned char c : name)
        if (c == '/' || c < 0x20 || c == 0x7F) return false;
    return true;
}

// The content is only a view into the DesktopIntegration, which must outlive the targets.
struct Target {
    fs::path path;
    std::string_view content;
};

// Returns nullopt with the error set when a name is refused; no path has been built at that point.
std::optional<std::vector<Target>> Targets(const DesktopIntegration& integration, const fs::path& dataDir,
                                           std::string& error) {
    if (!IsPlainFileName(integration.applicationId) || !IsPlainFileName(integration.mimePackage) ||
        (!integration.iconName.empty() && !IsPlainFileName(integration.iconName))) {
        error = "invalid name for a desktop file";
        return std::nullopt;
    }
    std::vector<Target> targets{
        {dataDir / "applications" / (integration.applicationId + ".desktop"), integration.desktopEntry},
        {dataDir / "mime" / "packages" / (integration.mimePackage + ".xml"), integration.mimeXml},
    };
    if (!integration.iconName.empty()) {
        // The length is passed along with the pointer because PNG data contains zero bytes, which
        // would end a C string early.
        targets.push_back({dataDir / "icons" / "hicolor" / "256x256" / "apps" / (integration.iconName + ".png"),
                           std::string_view(reinterpret_cast<const char*>(integration.iconPng.data()),
                                            integration.iconPng.size())});
    }
    return targets;
}

// Writes the whole content to a new temporary file beside `path`, then renames it over
// `path`, so that a reader sees the old file or the new one, never a part.
bool WriteFileAtomically(const fs::path& path, std::string_view content, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The temporary file lies in the target's own directory because rename cannot replace a file
    // across file systems. mkstemp overwrites the six X's in place, so temp then holds the real
    // name.
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write in " + path.parent_path().string() + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // One write may take only part of the data, so the loop continues from the bytes done. A call
    // interrupted by a signal is repeated; empty content skips the loop and gives an empty file.
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The message is built before close and unlink, either of which could change errno.
            error = "cannot write " + temp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Readable by the desktop's other programs, as an ordinarily created file would be.
    ::fchmod(fd, 0644);
    // Some file systems report a write error only at close, so this is checked before the old file
    // is replaced.
    if (::close(fd) != 0) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Runs a cache tool found on PATH with a fixed argument vector and waits for it. A tool
// that is not installed is skipped: the files are in place and the desktop reads them
// when its caches are next rebuilt.
void RunToolIfPresent(const char* tool, const fs::path& directory) {
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) return;
    const std::string dir = directory.string();
    char* argv[] = {const_cast<char*>(tool), const_cast<char*>(dir.c_str()), nullptr};
    pid_t pid = 0;
    // Any failure to start ends here silently. No shell is involved, so blanks or special
    // characters in the directory name need no quoting.
    if (posix_spawnp(&pid, tool, nullptr, nullptr, argv, environ) != 0) return;
    int status = 0;
    // Waiting also reaps the child, which would otherwise stay as a zombie. Its exit status is not
    // used.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

void RefreshCaches(const fs::path& dataDir) {
    RunToolIfPresent("update-desktop-database", dataDir / "applications");
    RunToolIfPresent("update-mime-database", dataDir / "mime");
}

}  // namespace

// A relative XDG_DATA_HOME is passed over in favour of HOME, so the result never depends on the
// current directory.
std::optional<fs::path> UserDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg);
    const char* home = std::getenv("HOME");
    if (home && *home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share";
    return std::nullopt;
}

// Stops at the first file that cannot be written. The files listed in the result by then stay in
// place, and the caches are not refreshed.
RegistrationResult RegisterWithDesktop(const DesktopIntegration& integration, const fs::path& dataDir) {
    RegistrationResult result;
    const auto targets = Targets(integration, dataDir, result.error);
    if (!targets) {
        result.ok = false;
        return result;
    }
    for (const auto& target : *targets) {
        if (!WriteFileAtomically(target.path, target.content, result.error)) {
            result.ok = false;
            return result;
        }
        result.files.push_back(target.path);
    }
    RefreshCaches(dataDir);
    return result;
}

// Unlike registering, this goes on after a failure so that as much as possible is removed; with
// several failures the error text is that of the last.
RegistrationResult UnregisterFromDesktop(const DesktopIntegration& integration, const fs::path& dataDir) {
    RegistrationResult result;
    const auto targets = Targets(integration, dataDir, result.error);
    if (!targets) {
        result.ok = false;
        return result;
    }
    for (const auto& target : *targets) {
        std::error_code ec;
        // For a missing file remove returns false and leaves ec clear, so neither branch runs and
        // the file is not listed.
        if (fs::remove(target.path, ec)) {
            result.files.push_back(target.path);
        } else if (ec) {
            result.ok = false;
            result.error = "cannot remove " + target.path.string() + ": " + ec.message();
        }
    }
    RefreshCaches(dataDir);
    return result;
}

// Works in two passes, first the Exec quoting and then the file's string escapes. The text a$b
// becomes "a\$b" and then "a\\$b", both with their quotes.
std::optional<std::string> QuoteDesktopExecArgument(const std::string& argument) {
    static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    // An empty argument must be written as "" or it would vanish from the command line.
    bool quote = argument.empty();
    std::string inner;
    for (const char c : argument) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return std::nullopt;
        if (kReserved.find(c) != std::string_view::npos) quote = true;
        if (c == '"' || c == '`' || c == '$' || c == '\\') inner += '\\';
        // A single % begins a field code in an Exec key, so 50% is written as 50%%.
        if (c == '%') inner += '%';
        inner += c;
    }
    if (quote) inner = "\"" + inner + "\"";
    // The file's string escapes come on top: every backslash is written twice.
    std::string escaped;
    for (const char c : inner) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace platform

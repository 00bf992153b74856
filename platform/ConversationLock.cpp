#include "platform/ConversationLock.h"

#include "platform/hid/HidBackend.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The locks this process holds, by key, and the device paths opened under each.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<ConversationLock>> locks;
    std::map<std::string, std::set<std::string>> paths;  // by key
};

Registry& Locks() {
    static Registry registry;  // guarded by its own mutex; lives until the process ends
    return registry;
}

std::string FileName(const std::string& key) {
    std::string name = "korventa-";
    for (const char c : key) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-';
        name += plain ? c : '_';
    }
    return name + ".lock";
}

// Opens the lock file without following a link planted in its place. An existing file is
// opened without O_CREAT, which a sticky world-writable directory refuses for another user's
// file (fs.protected_regular); read-only when this user may not write it (flock works on any
// open file). Returns -1 when it can be neither opened nor made.
int OpenLockFile(const std::string& file, bool& writable) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        writable = true;
        int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && (errno == EACCES || errno == EPERM)) {
            writable = false;
            fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        }
        if (fd >= 0 || errno != ENOENT) return fd;
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            ::fchmod(fd, 0666);  // whoever locks it next writes itself in, whatever the umask
            writable = true;
            return fd;
        }
        if (errno != EEXIST) return -1;  // made by another program meanwhile: open that one
    }
    return -1;
}

void WriteHolder(int fd, const std::string& program) {
    const std::string text = std::to_string(::getpid()) + " " + program + "\n";
    if (::ftruncate(fd, 0) != 0) return;
    // Only what the finder of a taken lock reads: a short write leaves it unknown.
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
}

std::optional<LockHolder> ReadHolder(int fd) {
    char text[160] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return std::nullopt;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    if (pid <= 0 || end == text || *end != ' ') return std::nullopt;
    std::string program(end + 1, static_cast<size_t>(n) - static_cast<size_t>(end + 1 - text));
    program = program.substr(0, program.find('\n'));
    // Only what a program name may hold: the text is another user's.
    program.erase(std::remove_if(program.begin(), program.end(),
                                 [](unsigned char c) { return c < 0x20 || c == 0x7F; }),
                  program.end());
    return LockHolder{pid, program.substr(0, 64)};
}

// The holder of a lock another process holds. It writes itself in just after it took the
// lock, and the file may still name a holder that died without a word (SIGKILL): asked again
// for a moment until it names a living process.
LockHolder FindHolder(int fd) {
    std::optional<LockHolder> holder;
    for (int attempt = 0; attempt < 20; ++attempt) {
        holder = ReadHolder(fd);
        if (holder && (::kill(static_cast<pid_t>(holder->pid), 0) == 0 || errno == EPERM)) return *holder;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return LockHolder{};
}

}  // namespace

std::string HolderText(const LockHolder& holder) {
    if (holder.pid == 0) return "another program";
    return (holder.program.empty() ? std::string("a program") : holder.program) + " (pid " +
           std::to_string(holder.pid) + ")";
}

ConversationLock::ConversationLock(int fd, std::string key, std::string file)
    : fd_(fd), key_(std::move(key)), file_(std::move(file)) {}

ConversationLock::~ConversationLock() {
    // The file first, without the registry's mutex: a thread taking the lock anew meanwhile
    // holds that mutex and waits for this file to let go.
    if (fd_ >= 0) {
        // Nobody is named once the conversation is over (the lock is still ours while we write).
        [[maybe_unused]] const int emptied = ::ftruncate(fd_, 0);
        ::close(fd_);
    }
    Registry& registry = Locks();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.locks.find(key_);
    if (it != registry.locks.end() && it->second.expired()) {
        registry.locks.erase(it);
        registry.paths.erase(key_);
    }
}

std::string ConversationLockDirectory(const char* overrideDir, const char* runtimeDir,
                                      const std::function<bool(const std::string&)>& writable) {
    if (overrideDir && *overrideDir) return overrideDir;
    if (writable("/run/lock")) return "/run/lock";
    if (runtimeDir && *runtimeDir) return runtimeDir;
    return {};
}

std::string ConversationLockDirectory() {
    return ConversationLockDirectory(std::getenv("KORVENTA_LOCK_DIR"), std::getenv("XDG_RUNTIME_DIR"),
                                     [](const std::string& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; });
}

std::string ConversationKey(const HidInterfaceInfo& info) {
    return info.usbPort.empty() ? "path" + info.path : "usb-" + info.usbPort;
}

LockAttempt TakeConversationLock(const std::string& directory, const std::string& key, const std::string& program) {
    Registry& registry = Locks();
    // Held across the flock, so that two threads of this process never both take it anew.
    std::lock_guard guard(registry.mutex);
    const auto known = registry.locks.find(key);
    if (known != registry.locks.end())
        if (auto held = known->second.lock()) return {held, {}};
    // An entry whose lock is gone: this process's last holder is letting go of its file just now.
    const bool releasing = known != registry.locks.end();

    int fd = -1;
    std::string file;
    if (!directory.empty()) {
        file = directory + "/" + FileName(key);
        bool writable = false;
        fd = OpenLockFile(file, writable);
        if (fd >= 0) {
            int locked;
            for (int wait = 0;; ++wait) {
                locked = ::flock(fd, LOCK_EX | LOCK_NB);
                if (locked == 0 || errno == EINTR) {
                    if (locked == 0) break;
                    continue;
                }
                if (errno != EWOULDBLOCK || !releasing || wait >= 100) break;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (locked != 0 && errno == EWOULDBLOCK) {
                LockAttempt taken{nullptr, FindHolder(fd)};
                ::close(fd);
                return taken;
            }
            if (locked != 0) {
                ::close(fd);  // a file system without locks: as without a directory
                fd = -1;
            } else if (writable) {
                WriteHolder(fd, program);
            }
        }
        if (fd < 0) file.clear();
    }
    auto lock = std::make_shared<ConversationLock>(fd, key, file);
    registry.locks[key] = lock;
    return {lock, {}};
}

void NoteConversationPath(const std::shared_ptr<ConversationLock>& lock, const std::string& path) {
    if (!lock) return;
    Registry& registry = Locks();
    std::lock_guard guard(registry.mutex);
    registry.paths[lock->key()].insert(path);
}

std::shared_ptr<ConversationLock> HeldConversationLock(const std::string& path) {
    Registry& registry = Locks();
    std::lock_guard guard(registry.mutex);
    for (const auto& [key, paths] : registry.paths)
        if (paths.count(path))
            if (auto lock = registry.locks[key].lock()) return lock;
    return nullptr;
}

}  // namespace platform

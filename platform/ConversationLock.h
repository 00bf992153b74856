#pragma once
// One conversation with a converter at a time, across programs: an exclusive advisory lock
// per converter, flock(2) on an open file of the lock directory. The lock is the open file,
// not the file: it goes with the process however the process ends (a crash, SIGKILL), and a
// file left behind locks nothing. The holder writes its pid and program name into the file,
// for whoever finds the converter taken.
//
// Within one process the lock of a converter is shared: a program's read and write handles of
// one converter, or the loader that comes back on the converter's port during an upgrade,
// take the lock the process already holds.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct HidInterfaceInfo;

// Who holds a converter's lock.
struct LockHolder {
    long pid = 0;         // 0: not known (the holder has not written itself in yet)
    std::string program;  // "flashlane"; empty when not known
};

// "flashlane (pid 4242)", "another program" when nothing is known.
std::string HolderText(const LockHolder& holder);

// A lock this process holds. Dropping the last reference ends the conversation.
class ConversationLock {
public:
    ConversationLock(int fd, std::string key, std::string file);
    ~ConversationLock();
    ConversationLock(const ConversationLock&) = delete;
    ConversationLock& operator=(const ConversationLock&) = delete;

    const std::string& key() const { return key_; }
    const std::string& file() const { return file_; }  // empty: no lock directory to lock in

private:
    int fd_;
    std::string key_;
    std::string file_;
};

struct LockAttempt {
    std::shared_ptr<ConversationLock> lock;  // null: another process holds it
    LockHolder holder;                       // when lock is null
};

// The directory of the locks: $KORVENTA_LOCK_DIR when set and not empty; else /run/lock when
// this user may write there; else $XDG_RUNTIME_DIR; else none (empty: nothing is locked).
std::string ConversationLockDirectory();
// The same rule over given values, `writable` telling whether a directory may be written.
std::string ConversationLockDirectory(const char* overrideDir, const char* runtimeDir,
                                      const std::function<bool(const std::string&)>& writable);

// What names a converter's lock: its USB port, which stays the same when it restarts into
// its loader; else its device path, which stays the same while it stays plugged.
std::string ConversationKey(const HidInterfaceInfo& info);

// Takes the lock of `key` in `directory` for `program` without waiting, or the one this
// process holds already. An empty directory, or one the lock file cannot be made in, locks
// only within this process: the program then goes on as it would without a lock.
LockAttempt TakeConversationLock(const std::string& directory, const std::string& key, const std::string& program);

// Records that the device at `path` was opened under `lock`.
void NoteConversationPath(const std::shared_ptr<ConversationLock>& lock, const std::string& path);
// The lock this process holds for the device opened at `path`, null when none: what an
// upgrade keeps from its start to its end, across the converter's restart into its loader.
std::shared_ptr<ConversationLock> HeldConversationLock(const std::string& path);

}  // namespace platform

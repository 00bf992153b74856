/*
 * Ties the lifetime of a conversation lock to that of an open handle. open() finds the lock key of
 * a path, takes the lock, opens the inner backend and wraps both in one handle, so that destroying
 * the handle gives up its share of the lock. The keys come from a map that enumerate() refills and
 * that mutex_ guards.
 */
#include "platform/hid/LockingBackend.h"

namespace platform {

namespace {

// An open handle and the lock it talks under; the handle goes first.
class LockedHandle : public HidHandle {
public:
    LockedHandle(std::shared_ptr<ConversationLock> lock, std::unique_ptr<HidHandle> handle)
        : lock_(std::move(lock)), handle_(std::move(handle)) {}

    std::optional<int> inputReportLength() const override { return handle_->inputReportLength(); }
    IoStatus write(std::span<const uint8_t> report, std::chrono::milliseconds limit) override {
        return handle_->write(report, limit);
    }
    int read(std::span<uint8_t> buffer, std::chrono::milliseconds limit) override { return handle_->read(buffer, limit); }
    bool discardPendingInput() override { return handle_->discardPendingInput(); }
    void cancelRead() override { handle_->cancelRead(); }

private:
    // Members are destroyed in reverse order of declaration, so the device closes before the lock
    // is let go. Swapping these two would let another program in while the handle is still open.
    std::shared_ptr<ConversationLock> lock_;
    std::unique_ptr<HidHandle> handle_;
};

}  // namespace

LockingBackend::LockingBackend(HidBackend& inner, std::string directory, std::string program)
    : inner_(inner), directory_(std::move(directory)), program_(std::move(program)) {}

std::string LockingBackend::InUseMessage(const LockHolder& holder) { return "in use by " + HolderText(holder); }

std::optional<std::vector<HidInterfaceInfo>> LockingBackend::enumerate() {
    auto infos = inner_.enumerate();
    if (infos) {
        std::lock_guard lock(mutex_);
        // Replaced as a whole, so a path that now belongs to another device does not keep its old
        // key. A failed enumeration leaves the map as it was.
        keys_.clear();
        for (const auto& info : *infos) keys_[info.path] = ConversationKey(info);
    }
    return infos;
}

std::string LockingBackend::keyOf(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        const auto it = keys_.find(path);
        if (it != keys_.end()) return it->second;
    }
    // Runs without mutex_ held, and what it finds is not stored in keys_.
    if (const auto infos = inner_.enumerate())
        for (const auto& info : *infos)
            if (info.path == path) return ConversationKey(info);
    // A path that no enumeration shows still gets a key, made from the path alone, so open() goes
    // on to the inner backend and returns its error.
    HidInterfaceInfo unknown;
    unknown.path = path;
    return ConversationKey(unknown);
}

OpenResult LockingBackend::open(const std::string& path, HidAccess access) {
    if (access == HidAccess::AttributesOnly) return inner_.open(path, access);
    LockAttempt attempt = TakeConversationLock(directory_, keyOf(path), program_);
    if (!attempt.lock) {
        OpenResult refused;
        refused.error = OpenError::InUse;
        refused.message = InUseMessage(attempt.holder);
        return refused;
    }
    OpenResult result = inner_.open(path, access);
    // The lock taken above goes with `attempt` on this return.
    if (!result.handle) return result;
    NoteConversationPath(attempt.lock, path);
    result.handle = std::make_unique<LockedHandle>(std::move(attempt.lock), std::move(result.handle));
    return result;
}

std::unique_ptr<HidBackend::Subscription> LockingBackend::watchRemovals(
    std::function<void(const std::string& path)> onRemoved) {
    return inner_.watchRemovals(std::move(onRemoved));
}

}  // namespace platform

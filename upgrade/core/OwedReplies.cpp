/*
 * Keeps a locked count of outstanding replies per kind. owe() raises a count; isLateReply() and
 * settle() lower it when a matching reply turns up.
 */
#include "upgrade/core/OwedReplies.h"

namespace flashlane {

namespace {
size_t Index(ReplyKind kind) { return static_cast<size_t>(kind); }
}  // namespace

ReplyKind KindOfReply(const uint8_t* bytes, int count) {
    // The length test comes first so that a short reply is not read past its end.
    return count >= 3 && bytes[1] == 0xA5 && bytes[2] == 0x6C ? ReplyKind::Acknowledgement : ReplyKind::Version;
}

void OwedReplies::owe(ReplyKind kind) {
    if (kind == ReplyKind::Any) return;  // no later exchange can tell such a reply apart
    std::lock_guard lock(mutex_);
    ++owed_[Index(kind)];
}

bool OwedReplies::isLateReply(ReplyKind expected, ReplyKind arrived) {
    if (expected == ReplyKind::Any || arrived == expected) return false;
    std::lock_guard lock(mutex_);
    int& owed = owed_[Index(arrived)];
    if (owed == 0) return false;
    --owed;
    return true;
}

void OwedReplies::settle(ReplyKind arrived) {
    std::lock_guard lock(mutex_);
    int& owed = owed_[Index(arrived)];
    // Stops at zero: isLateReply() compares with 0 only, so a count of -1 would pass for an owed
    // reply.
    if (owed > 0) --owed;
}

void OwedReplies::clear() {
    std::lock_guard lock(mutex_);
    owed_.fill(0);
}

bool OwedReplies::none() const {
    std::lock_guard lock(mutex_);
    return owed_ == std::array<int, 3>{};
}

}  // namespace flashlane

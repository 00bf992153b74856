#pragma once
// Replies that the converter still owes to exchanges that stopped waiting for them. A reply
// that comes after its exchange gave up must not answer a later one: each reply is matched to
// the exchange that waits for it by what it carries, and one that fits an earlier, abandoned
// exchange instead is dropped. Only what the reply carries tells the kinds apart: an
// acknowledgement holds A5 6C in bytes 1 and 2; a version reply holds the version there.

#include <array>
#include <cstdint>
#include <mutex>

namespace flashlane {

enum class ReplyKind {
    Any,              // whatever comes first
    Acknowledgement,  // the reply to an upgrade step
    Version,          // the reply to a version query
};

// What a reply of `count` bytes is: an acknowledgement when it holds A5 6C in bytes 1 and 2,
// otherwise a version reply (a version byte may have any value, and nothing else is fixed).
ReplyKind KindOfReply(const uint8_t* bytes, int count);

// Counts, per kind, the replies owed to exchanges that gave up. Any thread.
class OwedReplies {
public:
    // An exchange that waited for `kind` gave up: its reply may still come.
    void owe(ReplyKind kind);
    // A reply of kind `arrived` came while an exchange waits for `expected`. True when it is
    // not the awaited kind and a reply of its kind is owed: it is that late reply, no longer
    // owed, and the exchange drops it and goes on waiting. False: the reply is the
    // exchange's own.
    bool isLateReply(ReplyKind expected, ReplyKind arrived);
    // A reply of kind `arrived` came while no exchange waited (before a report went out, or
    // to the input monitor): one reply of its kind is no longer owed.
    void settle(ReplyKind arrived);
    // A new connection: the device owes nothing.
    void clear();
    // Nothing is owed.
    bool none() const;

private:
    mutable std::mutex mutex_;
    std::array<int, 3> owed_{};  // by ReplyKind; that of Any stays 0
};

}  // namespace flashlane

#pragma once
// What a transaction needs of the converter it talks to: the handle to write to and read from,
// the buffer the last reply was read into, and the decoding of a full-state reply, which
// belongs to the owner that knows the models.

#include "platform/hid/HidBackend.h"

#include <array>
#include <cstdint>

constexpr size_t kReplyBufferSize = 256;
using ReplyBuffer = std::array<uint8_t, kReplyBufferSize>;

struct DeviceLinkState {
    ReplyBuffer replyBuffer{};

    DeviceLinkState() = default;
    DeviceLinkState(const DeviceLinkState&) = delete;
    DeviceLinkState& operator=(const DeviceLinkState&) = delete;
    virtual ~DeviceLinkState() = default;

    // The open handle of the converter the transactions talk to; null when there is none.
    virtual platform::HidHandle* linkHandle() = 0;

    // A reply whose envelope matched, by its command byte (byte 18). Returns true when a
    // model decoded it into its state.
    virtual bool decodeReply(uint8_t command, const ReplyBuffer& reply) = 0;
};

#pragma once
// What the transactions share with the window that owns the link: the converters of the last
// scan, the selected and previous device, and the buffer the last reply was read into. The
// decoding of a full-state reply belongs to the owner, which knows the models.

#include "devicelink/DeviceTable.h"

#include <array>
#include <cstdint>

constexpr size_t kReplyBufferSize = 256;
using ReplyBuffer = std::array<uint8_t, kReplyBufferSize>;

struct DeviceLinkState {
    DeviceTable deviceTable;
    int selectedDevice = 0;   // 1-based; 0: none
    int previousDevice = -1;  // -1: none
    ReplyBuffer replyBuffer{};

    DeviceLinkState() = default;
    DeviceLinkState(const DeviceLinkState&) = delete;
    DeviceLinkState& operator=(const DeviceLinkState&) = delete;
    virtual ~DeviceLinkState() = default;

    // Handle of the selected converter, or null when none is selected or it is not open.
    platform::HidHandle* selectedHandle();

    // A reply whose envelope matched, by its command byte (byte 18). Returns true when a
    // model decoded it into its state.
    virtual bool decodeReply(uint8_t command, const ReplyBuffer& reply) = 0;
};

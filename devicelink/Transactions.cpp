/*
 * Carries out one exchange with a converter: build a frame, write it, read one reply and let the
 * state decode it. SendCommand and SendExtCommand differ only in the frame they build;
 * TransactFrame does the rest and stops at the first step that fails. The state's replyBuffer is
 * shared by all exchanges, so each read overwrites the reply before it.
 */
#include "devicelink/Transactions.h"

#include "devicelink/ReplyDispatch.h"
#include "platform/Trace.h"

#include <algorithm>

using platform::Trace;

int WriteReport(platform::HidHandle* handle, const uint8_t* frame, int length) {
    if (!handle || !handle->inputReportLength()) return kIoNoCapabilities;
    handle->discardPendingInput();
    const auto status = handle->write(std::span<const uint8_t>(frame, static_cast<size_t>(length)), kWriteLimit);
    return status == platform::IoStatus::Ok ? kIoOk : kIoTimedOut;
}

int ReadReply(platform::HidHandle* handle, DeviceLinkState& state, bool* decoded) {
    if (decoded) *decoded = false;
    state.replyBuffer.fill(0);
    if (!handle) {
        Trace(" the handle is null\n");
        return kIoNullHandle;
    }
    const auto reportLength = handle->inputReportLength();
    // The read is capped at the buffer's size: a report length of 577 gives 256, and an absent one
    // gives 0.
    const int length = std::clamp(reportLength.value_or(0), 0, static_cast<int>(kReplyBufferSize));
    Trace("input report length = %d\n", reportLength.value_or(0));
    const int got = handle->read(std::span<uint8_t>(state.replyBuffer.data(), static_cast<size_t>(length)), kReadLimit);
    if (got <= 0) {
        // Clears anything a failed read may have left, so no partial reply is taken for a real
        // one.
        state.replyBuffer.fill(0);
        return kIoTimedOut;
    }
    // A reply that no model decodes still counts as read; only `decoded` tells the difference.
    const bool byModel = DispatchReply(state);
    if (decoded) *decoded = byModel;
    return kIoOk;
}

TransactionResult TransactFrame(DeviceLinkState& state, const CommandFrame& frame) {
    TransactionResult result;
    platform::HidHandle* handle = state.linkHandle();
    if (!handle) {
        Trace("the handle is null\n");
        // The untouched result already says kIoNullHandle for the write and holds no read code.
        return result;
    }
    result.write = WriteReport(handle, frame.bytes.data(), static_cast<int>(frame.bytes.size()));
    Trace("WriteReport = %d\n", result.write);
    if (result.write != kIoOk) return result;
    bool decoded = false;
    result.read = ReadReply(handle, state, &decoded);
    Trace("ReadReply = %d\n", *result.read);
    if (decoded) result.decoded = state.replyBuffer[kReplyCommandOffset];
    return result;
}

TransactionResult SendCommand(DeviceLinkState& state, uint8_t value, uint8_t command) {
    Trace("SendCommand value = %d\n", value);
    return TransactFrame(state, BuildCommandFrame(command, value));
}

TransactionResult SendExtCommand(DeviceLinkState& state, uint8_t value, uint8_t command) {
    Trace("SendExtCommand value = %d\n", value);
    return TransactFrame(state, BuildExtCommandFrame(command, value));
}

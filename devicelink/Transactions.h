#pragma once
// One report out to a converter, one reply in, decoded into the state records. Each
// transaction says what happened: whether the report went out, whether a reply came, and which
// full-state reply a model decoded.

#include "devicelink/CommandFrame.h"
#include "devicelink/DeviceLinkState.h"
#include "platform/hid/HidBackend.h"

#include <chrono>
#include <cstdint>
#include <optional>

constexpr std::chrono::milliseconds kWriteLimit{500};
constexpr std::chrono::milliseconds kReadLimit{500};

constexpr int kIoOk = 0;
constexpr int kIoNullHandle = -1;
constexpr int kIoNoCapabilities = -2;
constexpr int kIoTimedOut = -3;

// Writes one report. 0 written; -2 the handle has no HID capabilities; -3 not completed
// within 500 ms (or refused at once). Input reports that arrived unasked before the write
// are dropped first, so that the next read returns the reply to this report.
int WriteReport(platform::HidHandle* handle, const uint8_t* frame, int length);

// Reads one input report into state.replyBuffer (zeroed first) and decodes it when the
// envelope matches. 0 read; -1 null handle; -3 no report within 500 ms. `decoded`, when
// given, tells whether a model decoded the reply.
int ReadReply(platform::HidHandle* handle, DeviceLinkState& state, bool* decoded = nullptr);

// What one transaction did.
struct TransactionResult {
    int write = kIoNullHandle;       // WriteReport's code; kIoNullHandle: no open converter
    std::optional<int> read;         // ReadReply's code; none when the report did not go out
    std::optional<uint8_t> decoded;  // the command byte of the full-state reply a model decoded

    // Whether the converter answered with the full-state reply of that command byte.
    bool answeredWith(uint8_t replyCommand) const { return decoded == replyCommand; }
};

// Sends a finished frame to the state's converter and reads its reply.
TransactionResult TransactFrame(DeviceLinkState& state, const CommandFrame& frame);

TransactionResult SendCommand(DeviceLinkState& state, uint8_t value, uint8_t command);
TransactionResult SendExtCommand(DeviceLinkState& state, uint8_t value, uint8_t command);

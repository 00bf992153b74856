#pragma once
// One report out to the selected converter, one reply in, decoded into the state records.
// Transactions report nothing to their callers; the records are their only outcome.

#include "devicelink/CommandFrame.h"
#include "devicelink/DeviceLinkState.h"
#include "platform/hid/HidBackend.h"

#include <chrono>
#include <cstdint>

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
// envelope matches. 0 read; -1 null handle; -3 no report within 500 ms.
int ReadReply(platform::HidHandle* handle, DeviceLinkState& state);

// Sends a finished frame to the selected converter and reads its reply.
void TransactFrame(DeviceLinkState& state, const CommandFrame& frame);

void SendCommand(DeviceLinkState& state, uint8_t value, uint8_t command);
void SendExtCommand(DeviceLinkState& state, uint8_t value, uint8_t command);

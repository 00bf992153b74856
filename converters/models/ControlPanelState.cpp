#include "converters/models/ControlPanelState.h"

#include "devicelink/Transactions.h"
#include "platform/NoTimerSlack.h"

#include <thread>

bool ControlPanelState::decodeReply(uint8_t command, const ReplyBuffer& reply) {
    const ConverterModel* model = FindModelByReply(command, models);
    if (!model || !model->decode) return false;
    model->decode(*this, reply);
    ++repliesDecoded;
    lastReplyCommand = command;
    return true;
}

// The pauses are steps of the converter's protocol, timed for the device: they end on time
// rather than when the kernel finds it convenient to batch the wake-up.
void ControlPanelState::SleepFor(std::chrono::milliseconds duration) {
    platform::NoTimerSlack precise;
    std::this_thread::sleep_for(duration);
}

void SendCommand58(ControlPanelState& state, uint8_t value) { SendCommand(state, value, 0x58); }

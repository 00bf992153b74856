#include "converters/models/ControlPanelState.h"

#include "devicelink/Transactions.h"

#include <thread>

bool ControlPanelState::decodeReply(uint8_t command, const ReplyBuffer& reply) {
    const ConverterModel* model = FindModelByReply(command, models);
    if (!model || !model->decode) return false;
    model->decode(*this, reply);
    ++repliesDecoded;
    lastReplyCommand = command;
    return true;
}

void ControlPanelState::SleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

void SendCommand58(ControlPanelState& state, uint8_t value) { SendCommand(state, value, 0x58); }

#include "converters/common/ConverterState.h"

#include "platform/NoTimerSlack.h"

#include <thread>

bool ConverterState::decodeReply(uint8_t command, const ReplyBuffer& reply) {
    const ConverterModel* decoder = replyModel(command);
    if (!decoder || !decoder->decode) return false;
    decoder->decode(*this, reply);
    ++repliesDecoded;
    lastReplyCommand = command;
    return true;
}

const ConverterModel* ConverterState::replyModel(uint8_t command) const {
    return model && model->readAll == command ? model : nullptr;
}

void* ConverterState::recordStore(uint16_t) { return record_; }

std::u16string& ConverterState::nameStore(uint16_t) { return name_; }

// The pauses end on time rather than when the kernel finds it convenient to batch the wake-up
// (the slack is the calling thread's own).
void ConverterState::SleepFor(std::chrono::milliseconds duration) {
    platform::NoTimerSlack precise;
    std::this_thread::sleep_for(duration);
}

#include "devicelink/ReplyDispatch.h"

#include "devicelink/ReportEnvelope.h"
#include "platform/Trace.h"

namespace {
std::array<ReplyDecoder, 256> g_decoders{};
}

void InstallReplyDecoder(uint8_t command, ReplyDecoder decoder) { g_decoders[command] = decoder; }

bool DispatchReply(ControlPanelState& state) {
    const auto& reply = state.replyBuffer;
    platform::Trace("reply[1] = %02x, reply[2] = %02x\n", reply[1], reply[2]);
    if (reply[1] != envelope::kMagic1 || reply[2] != envelope::kMagic2) return false;
    const uint8_t command = reply[kReplyCommandOffset];
    platform::Trace("reply command = %02x\n", command);
    const ReplyDecoder decoder = g_decoders[command];
    if (!decoder) return false;
    decoder(state, reply);
    return true;
}

std::optional<std::u16string> ReadNameField(const std::array<uint8_t, kReplyBufferSize>& reply, size_t offset,
                                            size_t maxChars) {
    if (offset >= reply.size() || reply[offset] != '#') return std::nullopt;
    std::u16string name;
    for (size_t i = offset + 1; i < reply.size() && reply[i] != '#' && name.size() < maxChars; ++i)
        name.push_back(static_cast<char16_t>(reply[i]));
    return name;
}

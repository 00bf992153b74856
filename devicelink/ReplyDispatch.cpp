/*
 * Checks a reply's magic, passes it to the state's own decoder by command byte, and offers the
 * helpers for name fields and hex traces. DispatchReply works on whatever state.replyBuffer holds,
 * so the buffer must be filled first.
 */
#include "devicelink/ReplyDispatch.h"

#include "devicelink/ReportEnvelope.h"
#include "platform/CodePage.h"
#include "platform/Trace.h"

#include <cstdio>
#include <string>

bool DispatchReply(DeviceLinkState& state) {
    const auto& reply = state.replyBuffer;
    platform::Trace("reply[1] = %02x, reply[2] = %02x\n", reply[1], reply[2]);
    if (reply[kReplyMagicOffset] != envelope::kMagic1 || reply[kReplyMagicOffset + 1] != envelope::kMagic2) return false;
    const uint8_t command = reply[kReplyCommandOffset];
    platform::Trace("reply command = %02x\n", command);
    return state.decodeReply(command, reply);
}

std::optional<std::u16string> ReadNameField(const ReplyBuffer& reply, size_t offset, size_t maxChars) {
    // The bounds test must come first, as it guards the read of reply[offset].
    if (offset >= reply.size() || reply[offset] != kNameFieldMark) return std::nullopt;
    std::string bytes;
    // With "#AB#" at offset 19, the loop starts at 20, takes two bytes and stops at the mark at
    // 22.
    for (size_t i = offset + 1; i < reply.size() && reply[i] != kNameFieldMark && bytes.size() < maxChars; ++i)
        bytes.push_back(static_cast<char>(reply[i]));
    return platform::FromAnsiCodePage(bytes);
}

void TakeNameField(const ReplyBuffer& reply, size_t offset, size_t maxChars, std::u16string& name) {
    if (auto field = ReadNameField(reply, offset, maxChars)) name = std::move(*field);
}

// The line is written whole, in one piece: lines of two converters' threads never mix.
void TraceReplyBytes(const char* model, const ReplyBuffer& reply, size_t first, size_t last) {
    std::string bytes;
    for (size_t i = first; i <= last && i < reply.size(); ++i) {
        // Exactly enough for a blank, two hex digits and the closing zero.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", reply[i]);
        bytes += hex;
    }
    platform::Trace("%s reply:%s\n", model, bytes.c_str());
}

// A reply report from the converter through the reply dispatch and the name field reader:
// the decoders never read past the 256-byte reply buffer, and a name is what the field
// holds, within its bounds.

#include "devicelink/ReplyDispatch.h"
#include "fuzz/FuzzCheck.h"
#include "converters/models/ControlPanelState.h"
#include "platform/CodePage.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cstring>

namespace {

bool Start() {
    platform::SetTraceEnabled(false);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = Start();
    (void)started;
    // The first two bytes choose where a name field is read and how long it may be; the
    // rest is the reply.
    if (size < 2) return 0;
    const size_t offset = data[0];
    const size_t maxChars = data[1];
    data += 2;
    size -= 2;

    ControlPanelState state;
    std::memcpy(state.replyBuffer.data(), data, std::min(size, state.replyBuffer.size()));
    const auto before = state.replyBuffer;
    const bool decoded = DispatchReply(state);
    FUZZ_CHECK(state.replyBuffer == before);  // the reply is read, never written
    FUZZ_CHECK(!decoded || (before[1] == 0xA5 && before[2] == 0x6C));
    for (const auto* name : {&state.kv4470Name, &state.kv6581Name, &state.kv6580Name})
        FUZZ_CHECK(name->size() < kReplyBufferSize);

    const auto name = ReadNameField(before, offset, maxChars);
    FUZZ_CHECK(name.has_value() == (before[offset] == '#'));
    if (name) {
        FUZZ_CHECK(name->size() <= maxChars && name->size() <= kReplyBufferSize - 1 - offset);
        // One character per byte, and the same bytes when the name is sent back.
        const std::string bytes = platform::ToAnsiCodePage(*name);
        FUZZ_CHECK(bytes.size() == name->size());
        for (size_t i = 0; i < bytes.size(); ++i)
            FUZZ_CHECK(static_cast<uint8_t>(bytes[i]) == before[offset + 1 + i] && bytes[i] != '#');
    }
    return 0;
}

// A reply report from the converter through the reply dispatch and the name field reader:
// the decoders never read past the 256-byte reply buffer, and a name is what the field
// holds, within its bounds.

#include "devicelink/ControlPanelState.h"
#include "devicelink/ReplyDispatch.h"
#include "fuzz/FuzzCheck.h"
#include "panels/kv6580/KV6580Reply.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cstring>

namespace {

bool Start() {
    platform::SetTraceEnabled(false);
    InstallKV6580Decoding();  // THE INSTALL LINE: the decoders the control panel has at start-up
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
    FUZZ_CHECK(state.kv6580Name.size() < kReplyBufferSize);

    const auto name = ReadNameField(before, offset, maxChars);
    FUZZ_CHECK(name.has_value() == (before[offset] == '#'));
    if (name) {
        FUZZ_CHECK(name->size() <= maxChars && name->size() <= kReplyBufferSize - 1 - offset);
        for (size_t i = 0; i < name->size(); ++i) FUZZ_CHECK((*name)[i] == before[offset + 1 + i] && (*name)[i] != u'#');
    }
    return 0;
}

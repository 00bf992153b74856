/*
 * Copies the eight state bytes of a reply into the record as they come, with no translation or
 * range check, then takes the name if the reply holds one.
 */
#include "panels/kv6580/KV6580Reply.h"

#include "devicelink/ReplyDispatch.h"
#include "platform/Trace.h"

using platform::Trace;

void DecodeKV6580Reply(ControlPanelState& state, const std::array<uint8_t, kReplyBufferSize>& reply) {
    Trace("READ_KV6580_ALL_DATA\n");
    const uint8_t* bytes = reply.data() + kKV6580StateOffset;
    KV6580Status& status = state.kv6580Status;
    status.firmwareHi = bytes[0];
    status.firmwareLo = bytes[1];
    status.inputStatus = bytes[2];
    status.scalingCode = bytes[3];
    status.source = bytes[4];
    status.audio = bytes[5];
    status.aspectRatio = bytes[6];
    status.dipState = bytes[7];
    // With no name field the earlier name stays, which after RefreshKV6580 is the empty one.
    if (auto name = ReadNameField(reply, kKV6580NameOffset)) state.kv6580Name = std::move(*name);
    Trace("kv6580 name length = %d\n", static_cast<int>(state.kv6580Name.size()));
}

void InstallKV6580Decoding() { InstallReplyDecoder(kReplyKV6580, DecodeKV6580Reply); }

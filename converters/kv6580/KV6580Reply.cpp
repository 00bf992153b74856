/*
 * Copies the state bytes of a KV6580 full-state reply into the converter's record unchanged, then
 * takes the custom name. Values are not range-checked here; the text and list functions handle
 * unknown ones.
 */
#include "converters/kv6580/KV6580Reply.h"

#include "devicelink/ReplyDispatch.h"
#include "converters/kv6580/KV6580Model.h"
#include "platform/Trace.h"

using platform::Trace;

void DecodeKV6580Reply(ConverterState& state, const ReplyBuffer& reply) {
    using namespace kv6580reply;
    Trace("READ_KV6580_ALL_DATA\n");
    KV6580Status& status = KV6580Record(state);
    std::u16string& name = KV6580Name(state);
    status.firmwareHi = reply[kFirmwareHi];
    status.firmwareLo = reply[kFirmwareLo];
    status.inputStatus = reply[kInputStatus];
    status.scalingCode = reply[kScalingCode];
    status.source = reply[kSource];
    status.audio = reply[kAudio];
    status.aspectRatio = reply[kAspectRatio];
    status.dipState = reply[kDipState];
    // If no name field opens, the earlier name stays and the trace below gives its length.
    TakeNameField(reply, kKV6580NameField.offset, kKV6580NameField.capacity, name);
    Trace("kv6580 name length = %d\n", static_cast<int>(name.size()));
}

/*
 * Copies a KV6580 full-state reply into the panel state without translating any value. The setting
 * lists only send, so this is where a changed setting reaches the record.
 */
#include "converters/kv6580/KV6580Reply.h"

#include "devicelink/ReplyDispatch.h"
#include "converters/models/ControlPanelState.h"
#include "platform/Trace.h"

using platform::Trace;

void DecodeKV6580Reply(ControlPanelState& state, const ReplyBuffer& reply) {
    using namespace kv6580reply;
    Trace("READ_KV6580_ALL_DATA\n");
    KV6580Status& status = state.kv6580Status;
    status.firmwareHi = reply[kFirmwareHi];
    status.firmwareLo = reply[kFirmwareLo];
    status.inputStatus = reply[kInputStatus];
    // Kept as the device's code; the row is looked up when the list is shown, so 0x0B selects row
    // 2, 1080p50.
    status.scalingCode = reply[kScalingCode];
    status.source = reply[kSource];
    status.audio = reply[kAudio];
    status.aspectRatio = reply[kAspectRatio];
    status.dipState = reply[kDipState];
    TakeNameField(reply, kKV6580NameField.offset, kKV6580NameField.capacity, state.kv6580Name);
    Trace("kv6580 name length = %d\n", static_cast<int>(state.kv6580Name.size()));
}

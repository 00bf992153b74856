/*
 * Copies a full-state reply into the KV6581 record and name, byte by byte at fixed offsets. Values
 * are stored as received, without a range check, except the output format code, which becomes a
 * list row.
 */
#include "converters/kv6581/KV6581Reply.h"

#include "devicelink/FormatIndexTable.h"
#include "devicelink/ReplyDispatch.h"
#include "converters/models/ControlPanelState.h"
#include "platform/Trace.h"

using platform::Trace;

void DecodeKV6581Reply(ControlPanelState& state, const ReplyBuffer& reply) {
    using namespace kv6581reply;
    TraceReplyBytes("kv6581", reply, kFirmwareHi, kFreeze);
    KV6581Status& status = state.kv6581Status;
    status.firmwareHi = reply[kFirmwareHi];
    status.firmwareLo = reply[kFirmwareLo];
    // The firmware byte must already be stored, because it decides how the code maps to a row. The
    // row held so far goes in as the last argument.
    status.outputFormat = OutputRowFromCode(FormatColumn::KV6581, KV6581IndexedFormats(status.firmwareLo),
                                            reply[kOutputCode], status.outputFormat);
    status.inputFormat = reply[kInputFormat];
    status.sdiOutputSource = reply[kSdiOutputSource];
    status.sdiAudioSource = reply[kSdiAudioSource];
    status.overlays = reply[kOverlays];
    status.verticalMargin = reply[kVerticalMargin];
    status.horizontalMargin = reply[kHorizontalMargin];
    status.imageFlip = reply[kImageFlip];
    status.freeze = reply[kFreeze];
    TakeNameField(reply, kKV6581NameField.offset, kKV6581NameField.capacity, state.kv6581Name);
    Trace("kv6581 name length = %d\n", static_cast<int>(state.kv6581Name.size()));
}

/*
 * Decodes a KV6581 full-state reply into the converter's record and custom name. Most bytes are
 * copied as they come, but the output format code is first turned into a list row.
 */
#include "converters/kv6581/KV6581Reply.h"

#include "devicelink/FormatIndexTable.h"
#include "devicelink/ReplyDispatch.h"
#include "converters/kv6581/KV6581Model.h"
#include "platform/Trace.h"

using platform::Trace;

void DecodeKV6581Reply(ConverterState& state, const ReplyBuffer& reply) {
    using namespace kv6581reply;
    TraceReplyBytes("kv6581", reply, kFirmwareHi, kFreeze);
    KV6581Status& status = KV6581Record(state);
    std::u16string& name = KV6581Name(state);
    status.firmwareHi = reply[kFirmwareHi];
    status.firmwareLo = reply[kFirmwareLo];
    // Needs the firmware byte stored just above, which decides whether the indexed list applies:
    // 17 does, 16 does not. The row held so far is passed in along with the new code.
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
    TakeNameField(reply, kKV6581NameField.offset, kKV6581NameField.capacity, name);
    Trace("kv6581 name length = %d\n", static_cast<int>(name.size()));
}

/*
 * Unpacks the KV4470's full-state reply into the state's record and name;
 * ConverterState::decodeReply gets here through the descriptor when the command byte is the
 * model's readAll. applyMode is not written, so it keeps its value, which is 0 after RefreshModel.
 */
#include "converters/kv4470/KV4470Reply.h"

#include "devicelink/FormatIndexTable.h"
#include "devicelink/ReplyDispatch.h"
#include "converters/kv4470/KV4470Model.h"
#include "platform/Trace.h"

using platform::Trace;

void DecodeKV4470Reply(ConverterState& state, const ReplyBuffer& reply) {
    using namespace kv4470reply;
    TraceReplyBytes("kv4470", reply, kFirmwareHi, kHorizontalMargin);
    KV4470Status& status = KV4470Record(state);
    std::u16string& name = KV4470Name(state);
    status.firmwareHi = reply[kFirmwareHi];
    status.firmwareLo = reply[kFirmwareLo];
    status.inputFormat = reply[kInputFormat];
    // Needs firmwareLo from this same reply, stored above, because it decides how the code is
    // looked up. The row held so far is passed in too.
    status.outputFormat = OutputRowFromCode(FormatColumn::KV4470, KV4470IndexedFormats(status.firmwareLo),
                                            reply[kOutputCode], status.outputFormat);
    status.deEmbedSource = reply[kDeEmbedSource];
    status.embedSource = reply[kEmbedSource];
    status.colorSpace = reply[kColorSpace];
    status.avOutputType = reply[kAvOutputType];
    status.overlays = reply[kOverlays];
    status.verticalMargin = reply[kVerticalMargin];
    status.horizontalMargin = reply[kHorizontalMargin];
    TakeNameField(reply, kKV4470NameField.offset, kKV4470NameField.capacity, name);
    Trace("kv4470 name length = %d\n", static_cast<int>(name.size()));
}

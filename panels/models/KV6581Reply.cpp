/*
 * Fills the KV6581 record and name from a full-state reply. It is the counterpart of
 * KV6581FormatCode: both compare firmwareLo with the same limit, so a row decoded here is turned
 * back into the code it came from when the settings are sent.
 */
#include "panels/models/KV6581Reply.h"

#include "devicelink/FormatIndexTable.h"
#include "devicelink/ReplyDispatch.h"
#include "panels/models/ControlPanelState.h"
#include "platform/Trace.h"

using platform::Trace;

void DecodeKV6581Reply(ControlPanelState& state, const ReplyBuffer& reply) {
    using namespace kv6581reply;
    Trace("kv6581 reply:");
    for (size_t i = kFirmwareHi; i <= kFreeze; ++i) Trace(" %02x", reply[i]);
    Trace("\n");
    KV6581Status& status = state.kv6581Status;
    status.firmwareHi = reply[kFirmwareHi];
    // Has to be set before the comparison below, which reads it from the record.
    status.firmwareLo = reply[kFirmwareLo];
    if (status.firmwareLo >= kKV6581IndexedFormatsFirmware) {
        // A code that no row holds leaves the row as it was.
        if (const auto row = FormatRowForCode(FormatColumn::KV6581, reply[kOutputCode])) status.outputFormat = *row;
    } else {
        // Older firmware needs no lookup: a code of 7 is stored as row 7.
        status.outputFormat = reply[kOutputCode];
    }
    status.inputFormat = reply[kInputFormat];
    status.sdiOutputSource = reply[kSdiOutputSource];
    status.sdiAudioSource = reply[kSdiAudioSource];
    status.overlays = reply[kOverlays];
    status.verticalMargin = reply[kVerticalMargin];
    status.horizontalMargin = reply[kHorizontalMargin];
    status.imageFlip = reply[kImageFlip];
    status.freeze = reply[kFreeze];
    // The name is replaced only when the reply has a name field; otherwise the present one stays.
    if (auto name = ReadNameField(reply, kKV6581NameField.offset, kKV6581NameField.capacity))
        state.kv6581Name = std::move(*name);
    Trace("kv6581 name length = %d\n", static_cast<int>(state.kv6581Name.size()));
}

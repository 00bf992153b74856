/*
 * Turns a KV4470 full-state reply into the model's record and name. The bytes are copied as they
 * come, except the output format, which newer firmware reports as a code and the record keeps as a
 * row.
 */
#include "panels/models/KV4470Reply.h"

#include "devicelink/FormatIndexTable.h"
#include "devicelink/ReplyDispatch.h"
#include "panels/models/ControlPanelState.h"
#include "platform/Trace.h"

using platform::Trace;

void DecodeKV4470Reply(ControlPanelState& state, const ReplyBuffer& reply) {
    using namespace kv4470reply;
    Trace("kv4470 reply:");
    // The loop includes kHorizontalMargin, so the trace covers the whole range from the first
    // firmware byte to the last setting.
    for (size_t i = kFirmwareHi; i <= kHorizontalMargin; ++i) Trace(" %02x", reply[i]);
    Trace("\n");
    KV4470Status& status = state.kv4470Status;
    status.firmwareHi = reply[kFirmwareHi];
    // Stored before the output format, because the test below must use the firmware of this reply
    // and not that of an earlier one.
    status.firmwareLo = reply[kFirmwareLo];
    status.inputFormat = reply[kInputFormat];
    if (status.firmwareLo >= kKV4470IndexedFormatsFirmware) {
        // A code that no row holds leaves the row as it was.
        if (const auto row = FormatRowForCode(FormatColumn::KV4470, reply[kOutputCode])) status.outputFormat = *row;
    } else {
        status.outputFormat = reply[kOutputCode];
    }
    status.deEmbedSource = reply[kDeEmbedSource];
    status.embedSource = reply[kEmbedSource];
    status.colorSpace = reply[kColorSpace];
    status.avOutputType = reply[kAvOutputType];
    status.overlays = reply[kOverlays];
    status.verticalMargin = reply[kVerticalMargin];
    status.horizontalMargin = reply[kHorizontalMargin];
    // A reply without a name field keeps the name already in the state.
    if (auto name = ReadNameField(reply, kKV4470NameField.offset, kKV4470NameField.capacity))
        state.kv4470Name = std::move(*name);
    Trace("kv4470 name length = %d\n", static_cast<int>(state.kv4470Name.size()));
}

/*
 * Builds the KV4470's commands from the shared record and resets that record. One-byte commands go
 * through SendCommand, longer data through BuildDataFrame and TransactFrame. Loading the defaults
 * changes the record alone; the device gets them only from a later send such as ApplyAllKV4470.
 */
#include "panels/kv4470/KV4470Transactions.h"

#include "devicelink/CommandFrame.h"
#include "devicelink/FormatIndexTable.h"
#include "devicelink/Transactions.h"
#include "panels/kv4470/KV4470Commands.h"
#include "panels/models/KV4470Reply.h"
#include "panels/models/NameRules.h"
#include "platform/Trace.h"

using platform::Trace;

uint8_t KV4470FormatCode(const KV4470Status& status, uint8_t row) {
    // Depends on the firmware byte in the record: after a reset it is 0, so rows go out
    // unconverted until the firmware has been read.
    return OutputCodeFromRow(FormatColumn::KV4470, status.firmwareLo >= kKV4470IndexedFormatsFirmware, row);
}

void RefreshKV4470(ControlPanelState& state) {
    // Cleared before the request, so if no reply arrives the record is empty rather than out of
    // date.
    state.kv4470Name.clear();
    state.kv4470Status = KV4470Status{};
    SendCommand(state, 0, kKV4470ReadAll);
}

void SendKV4470Name(ControlPanelState& state) {
    NameStaging staging;
    const size_t length = StageName(state.kv4470Name, staging);
    Trace("SendKV4470Name length = %d\n", static_cast<int>(length));
    uint8_t frame[1024] = {};
    BuildDataFrame(frame, kKV4470SetName, staging.data(), length);
    TransactFrame(state, frame);
}

std::array<uint8_t, 8> KV4470ApplyAllPayload(const KV4470Status& status) {
    // Only the format is converted; the other seven bytes go out as stored.
    return {KV4470FormatCode(status, status.outputFormat),
            status.deEmbedSource,
            status.embedSource,
            status.colorSpace,
            status.avOutputType,
            status.overlays,
            status.verticalMargin,
            status.horizontalMargin};
}

void ApplyAllKV4470(ControlPanelState& state) {
    const auto payload = KV4470ApplyAllPayload(state.kv4470Status);
    Trace("ApplyAllKV4470:");
    for (uint8_t byte : payload) Trace(" %02x", byte);
    Trace("\n");
    uint8_t frame[1024] = {};
    BuildDataFrame(frame, kKV4470ApplyAll, payload.data(), payload.size());
    TransactFrame(state, frame);
}

PcControl ProbeKV4470PcControl(ControlPanelState& state) {
    // Built once, on the first call. The member pointer lets the shared check work on this model's
    // name.
    static const PcControlModel kModel{"kv4470", kKV4470ReplyCommand, &ControlPanelState::kv4470Name, RefreshKV4470,
                                       SendKV4470Name};
    return ProbePcControl(state, kModel);
}

void LoadKV4470Defaults(ControlPanelState& state) {
    KV4470Status& s = state.kv4470Status;
    s.outputFormat = 0;
    s.deEmbedSource = 0;
    s.embedSource = 0;
    s.colorSpace = 0;
    s.avOutputType = 0;
    s.overlays = 0;
    s.verticalMargin = 0;
    s.horizontalMargin = 0;
    s.overlayItems.fill(0);
}

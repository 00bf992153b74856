/*
 * Moves the KV6581 record to and from the device: a refresh empties it and requests a new state,
 * while the two sends build a frame from it and leave it unchanged. The record holds the output
 * format as a row, which is turned into a device code only when the settings are sent.
 */
#include "panels/kv6581/KV6581Transactions.h"

#include "devicelink/CommandFrame.h"
#include "devicelink/FormatIndexTable.h"
#include "devicelink/Transactions.h"
#include "panels/kv6581/KV6581Commands.h"
#include "panels/models/KV6581Reply.h"
#include "panels/models/NameRules.h"
#include "platform/Trace.h"

#include <array>

using platform::Trace;

uint8_t KV6581FormatCode(const KV6581Status& status, uint8_t row) {
    // With firmwareLo 16, row 5 gives code 5; with 17, it gives the code that the table holds for
    // row 5.
    return OutputCodeFromRow(FormatColumn::KV6581, status.firmwareLo >= kKV6581IndexedFormatsFirmware, row);
}

void RefreshKV6581(ControlPanelState& state) {
    state.kv6581Name.clear();
    // This zeroes firmwareLo too, so until a reply is decoded KV6581FormatCode treats a row as the
    // code itself.
    state.kv6581Status = KV6581Status{};
    SendExtCommand(state, 0, kKV6581ReadAll);
}

void SendKV6581Name(ControlPanelState& state) {
    NameStaging staging;
    const size_t length = StageName(state.kv6581Name, staging);
    Trace("SendKV6581Name length = %d\n", static_cast<int>(length));
    uint8_t frame[1024] = {};
    BuildLongDataFrame(frame, staging.data(), length);
    TransactFrame(state, frame);
}

void ApplyAllKV6581(ControlPanelState& state) {
    const KV6581Status& s = state.kv6581Status;
    // The order here is the order of the bytes in the frame, so entries cannot be rearranged
    // freely.
    const std::array<uint8_t, kLongSettingsSize> settings = {
        KV6581FormatCode(s, s.outputFormat), s.sdiOutputSource, s.sdiAudioSource, s.overlays,
        s.verticalMargin, s.horizontalMargin, s.imageFlip, s.freeze,
    };
    Trace("ApplyAllKV6581:");
    for (uint8_t b : settings) Trace(" %02x", b);
    Trace("\n");
    uint8_t frame[1024] = {};
    BuildLongSettingsFrame(frame, settings.data());
    TransactFrame(state, frame);
}

PcControl ProbeKV6581PcControl(ControlPanelState& state) {
    return ProbePcControl(state, PcControlModel{"kv6581", kKV6581ReplyCommand, &ControlPanelState::kv6581Name,
                                                RefreshKV6581, SendKV6581Name});
}

// Changes only the record; the device gets these values when ApplyAllKV6581 is called.
void LoadKV6581Defaults(ControlPanelState& state) {
    KV6581Status& s = state.kv6581Status;
    s.outputFormat = 0;
    s.sdiOutputSource = 0;
    s.sdiAudioSource = 0;
    s.overlays = 0;
    s.verticalMargin = 0;
    s.horizontalMargin = 0;
    s.imageFlip = 0;
    s.freeze = 0;
}

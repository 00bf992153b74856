/*
 * Builds and sends the frames common to the models, with the descriptor's frame kind choosing
 * between the short and the extended form. Names and record bytes are taken from the state through
 * the descriptor's pointers, so the state must hold them before a send. RefreshModel is the
 * exception: it clears them before it asks.
 */
#include "converters/common/ModelTransactions.h"

#include "converters/common/NameRules.h"
#include "devicelink/CommandFrame.h"
#include "devicelink/Transactions.h"
#include "platform/Trace.h"

#include <algorithm>

using platform::Trace;

// Both senders take the value before the command, the reverse of this function's own order.
void SendSetting(ControlPanelState& state, const ConverterModel& model, uint8_t command, uint8_t value) {
    if (model.frames == FrameKind::Extended)
        SendExtCommand(state, value, command);
    else
        SendCommand(state, value, command);
}

void RefreshModel(ControlPanelState& state, const ConverterModel& model) {
    (state.*model.customName).clear();
    const std::span<uint8_t> record = model.record(state);
    // The span points into the state, so this clears the model's record itself. Without a reply
    // the name and record stay empty, and callers that need the old name must copy it first.
    std::fill(record.begin(), record.end(), uint8_t{0});
    SendSetting(state, model, model.readAll, 0);
}

void SendModelName(ControlPanelState& state, const ConverterModel& model) {
    NameStaging staging;
    const size_t length = StageName(state.*model.customName, staging);
    Trace("Send%sName length = %d\n", model.name, static_cast<int>(length));
    const std::span<const uint8_t> name(staging.data(), length);
    TransactFrame(state, model.frames == FrameKind::Extended ? BuildLongDataFrame(name)
                                                             : BuildDataFrame(model.setName, name));
}

void ApplyAll(ControlPanelState& state, const ConverterModel& model) {
    // The pointer is null for a model without an apply-all, so callers must check for that first.
    const ApplyAllBytes settings = model.applyAllBytes(state);
    Trace("ApplyAll%s:", model.name);
    for (uint8_t byte : settings) Trace(" %02x", byte);
    Trace("\n");
    TransactFrame(state, model.frames == FrameKind::Extended ? BuildLongSettingsFrame(settings)
                                                             : BuildDataFrame(model.applyAll, settings));
}

// A saveToCustom of 0 means the model has no slots; it is not checked here, so that is up to the
// caller.
void SaveToCustom(ControlPanelState& state, const ConverterModel& model, uint8_t slot) {
    SendSetting(state, model, model.saveToCustom, slot);
}

/*
 * Sends the requests common to the models, taking command bytes, frame kind and accessors from the
 * ConverterModel. Single values go through SendSetting; the name and the apply-all become one data
 * or long frame for TransactFrame. Both are read from the state, so a caller puts them there
 * first.
 */
#include "converters/common/ModelTransactions.h"

#include "converters/common/NameRules.h"
#include "devicelink/CommandFrame.h"
#include "devicelink/Transactions.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cstdio>

using platform::Trace;

// SendExtCommand and SendCommand take the value before the command, the reverse of this function;
// both are uint8_t, so a swap would still compile.
TransactionResult SendSetting(ConverterState& state, const ConverterModel& model, uint8_t command, uint8_t value) {
    return model.frames == FrameKind::Extended ? SendExtCommand(state, value, command)
                                               : SendCommand(state, value, command);
}

TransactionResult RefreshModel(ConverterState& state, const ConverterModel& model) {
    model.customName(state).clear();
    const std::span<uint8_t> record = model.record(state);
    // Zeroed before the request goes out: without a decoded reply the record stays zero instead of
    // showing old values.
    std::fill(record.begin(), record.end(), uint8_t{0});
    return SendSetting(state, model, model.readAll, 0);
}

TransactionResult SendModelName(ConverterState& state, const ConverterModel& model) {
    NameStaging staging;
    const size_t length = StageName(model.customName(state), staging);
    Trace("Send%sName length = %d\n", model.name, static_cast<int>(length));
    const std::span<const uint8_t> name(staging.data(), length);
    return TransactFrame(state, model.frames == FrameKind::Extended ? BuildLongDataFrame(name)
                                                             : BuildDataFrame(model.setName, name));
}

TransactionResult ApplyAll(ConverterState& state, const ConverterModel& model) {
    const ApplyAllBytes settings = model.applyAllBytes(state);
    // One trace line, written whole.
    char bytes[kApplyAllSize * 3 + 1] = {};
    // Each pass writes three characters and a zero, which the next pass overwrites; the eighth
    // zero lands at index 24, the array's last.
    for (size_t i = 0; i < settings.size(); ++i) std::snprintf(bytes + 3 * i, 4, " %02x", settings[i]);
    Trace("ApplyAll%s:%s\n", model.name, bytes);
    return TransactFrame(state, model.frames == FrameKind::Extended ? BuildLongSettingsFrame(settings)
                                                             : BuildDataFrame(model.applyAll, settings));
}

TransactionResult SaveToCustom(ConverterState& state, const ConverterModel& model, uint8_t slot) {
    return SendSetting(state, model, model.saveToCustom, slot);
}

#pragma once
// The transactions every model has, written once and driven by the model's descriptor. Like
// every transaction they talk to the state's converter and say what happened; the records
// and names in the state hold what the converter reported.

#include "converters/common/ConverterModel.h"
#include "converters/common/ConverterState.h"
#include "devicelink/Transactions.h"

#include <cstdint>

// One setting to the device in the model's command frame (command, value).
TransactionResult SendSetting(ConverterState& state, const ConverterModel& model, uint8_t command, uint8_t value);

// Empties the model's name and record (applyMode too: back to Auto Apply), then asks the
// device for its full state.
TransactionResult RefreshModel(ConverterState& state, const ConverterModel& model);

// Sends the model's name in the state, staged as every model's name is: a data frame, or a
// long data frame for extended frames.
TransactionResult SendModelName(ConverterState& state, const ConverterModel& model);

// Sends every setting of the record in one frame: a data frame of the model's apply-all
// command, or a long settings frame for extended frames. The record is not changed.
TransactionResult ApplyAll(ConverterState& state, const ConverterModel& model);

// Keeps the device's settings in its custom slot 1 or 2.
TransactionResult SaveToCustom(ConverterState& state, const ConverterModel& model, uint8_t slot);

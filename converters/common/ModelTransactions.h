#pragma once
// The transactions every model has, written once and driven by the model's descriptor. Like
// every transaction they use the selected device, report nothing and leave their outcome in
// the state.

#include "converters/common/ConverterModel.h"
#include "converters/models/ControlPanelState.h"

#include <cstdint>

// One setting to the device in the model's command frame (command, value).
void SendSetting(ControlPanelState& state, const ConverterModel& model, uint8_t command, uint8_t value);

// Empties the model's name and record (applyMode too: back to Auto Apply), then asks the
// device for its full state.
void RefreshModel(ControlPanelState& state, const ConverterModel& model);

// Sends the model's name in the state, staged as every model's name is: a data frame, or a
// long data frame for extended frames.
void SendModelName(ControlPanelState& state, const ConverterModel& model);

// Sends every setting of the record in one frame: a data frame of the model's apply-all
// command, or a long settings frame for extended frames. The record is not changed.
void ApplyAll(ControlPanelState& state, const ConverterModel& model);

// Keeps the device's settings in its custom slot 1 or 2.
void SaveToCustom(ControlPanelState& state, const ConverterModel& model, uint8_t slot);

#pragma once
// The KV6581's one descriptor, its settings file and its defaults.

#include "converters/common/ConverterModel.h"
#include "converters/common/SettingsFile.h"
#include "converters/models/ControlPanelState.h"

#include <span>

extern const ConverterModel kKV6581Model;

// The KV6581's settings file: its name in the current directory, its rows in file order.
extern const char* const kKV6581SettingsFile;  // "userSettings_kv6581.ini"
std::span<const SettingRow> KV6581SettingRows();

// The defaults of the eight settings: all 0 (Follow Input, HDMI, audio following the video,
// overlays ON, no margins, no flip, no freeze). The apply mode, firmware and input stay.
void LoadKV6581Defaults(ControlPanelState& state);

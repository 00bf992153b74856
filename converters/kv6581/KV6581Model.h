#pragma once
// The KV6581's one descriptor, its settings file and its defaults.

#include "converters/common/ConverterModel.h"
#include "converters/common/ConverterState.h"
#include "converters/common/SettingsFile.h"
#include "converters/kv6581/KV6581Status.h"

#include <span>
#include <string>
#include <vector>

extern const ConverterModel kKV6581Model;

// A converter's KV6581 record and custom name.
inline KV6581Status& KV6581Record(ConverterState& state) { return state.recordAs<KV6581Status>(kModelKV6581); }
inline std::u16string& KV6581Name(ConverterState& state) { return state.nameStore(kModelKV6581); }

// The status page's read-outs, in page order.
std::vector<ReadOut> KV6581ReadOuts(ConverterState& state);

// The KV6581's settings file: its name in the current directory, its rows in file order.
extern const char* const kKV6581SettingsFile;  // "userSettings_kv6581.ini"
std::span<const SettingRow> KV6581SettingRows();

// The defaults of the eight settings: all 0 (Follow Input, HDMI, audio following the video,
// overlays ON, no margins, no flip, no freeze). The apply mode, firmware and input stay.
void LoadKV6581Defaults(ConverterState& state);

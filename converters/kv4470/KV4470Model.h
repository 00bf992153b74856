#pragma once
// The KV4470's one descriptor, its settings file and its defaults.

#include "converters/common/ConverterModel.h"
#include "converters/common/ConverterState.h"
#include "converters/common/SettingsFile.h"
#include "converters/kv4470/KV4470Status.h"

#include <span>
#include <string>
#include <vector>

extern const ConverterModel kKV4470Model;

// A converter's KV4470 record and custom name.
inline KV4470Status& KV4470Record(ConverterState& state) { return state.recordAs<KV4470Status>(kModelKV4470); }
inline std::u16string& KV4470Name(ConverterState& state) { return state.nameStore(kModelKV4470); }

// The status page's read-outs, in page order.
std::vector<ReadOut> KV4470ReadOuts(ConverterState& state);

// The KV4470's settings file: its name in the current directory, its rows in file order.
extern const char* const kKV4470SettingsFile;  // "userSettings_kv4470.ini"
std::span<const SettingRow> KV4470SettingRows();

// The defaults: every setting and overlay item 0 (Follow Input, SDI channels 1-2 de-embedded,
// SDI channels 1-8 embedded, RGB 4:4:4, NTSC, overlays ON, no margins). The apply mode,
// firmware and input stay.
void LoadKV4470Defaults(ConverterState& state);

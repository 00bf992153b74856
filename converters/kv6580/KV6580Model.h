#pragma once
// The KV6580's one descriptor: short frames, a name, no apply-all, no settings file.

#include "converters/common/ConverterModel.h"
#include "converters/common/ConverterState.h"
#include "converters/kv6580/KV6580Status.h"

#include <string>
#include <vector>

extern const ConverterModel kKV6580Model;

// A converter's KV6580 record and custom name.
inline KV6580Status& KV6580Record(ConverterState& state) { return state.recordAs<KV6580Status>(kModelKV6580); }
inline std::u16string& KV6580Name(ConverterState& state) { return state.nameStore(kModelKV6580); }

// The panel's read-outs, in page order.
std::vector<ReadOut> KV6580ReadOuts(ConverterState& state);

#pragma once
// The KV6580's one descriptor: short frames, a name, no apply-all, no settings file.

#include "converters/common/ConverterModel.h"

extern const ConverterModel kKV6580Model;

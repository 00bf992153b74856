#pragma once
// The KV6581's settings as rows, in page order (see ModelSetting): read by its pages, its
// descriptor and the command line.

#include "converters/common/ModelSetting.h"

#include <array>

extern const std::array<ModelSetting, 8> kKV6581Settings;

#pragma once
// Which converter a DEV of the command line means: a number from `list`, a device path, a
// model name when one converter of that model is connected, or a custom name.

#include "cli/ConverterAccess.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct DeviceMatch {
    std::vector<const ConverterInfo*> candidates;  // exactly one: found; none: unknown; more: ambiguous
};

// `nameOf` reads a converter's custom name (it is asked only when DEV is neither a number, a
// path nor a model name); nullopt when the converter cannot tell.
DeviceMatch MatchDevice(const std::string& dev, const std::vector<ConverterInfo>& converters,
                        const std::function<std::optional<std::string>(const ConverterInfo&)>& nameOf);

#pragma once
// A converter as a line of korventa's monitoring output names it.

#include "cli/ConverterAccess.h"

#include <string>

// "1 KV4470 /dev/hidraw3", then its custom name when it has one, quoted as a JSON string so
// that no name can break the line; a '|' in it is written \u007c, since a monitoring system
// takes the first '|' of a line for the start of performance data.
std::string DescribeConverter(const ConverterInfo& converter, const std::string& name);

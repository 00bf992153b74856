#pragma once
// The figures of a progress line: a rate ("112.0 KiB/s") and a time left ("0:07").

#include <string>

std::string RateText(double bytesPerSecond);
std::string DurationText(double seconds);

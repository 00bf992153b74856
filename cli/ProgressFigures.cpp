/*
 * Formats the rate and the time of a progress line.
 */
#include "cli/ProgressFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string RateText(double bytesPerSecond) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f KiB/s", bytesPerSecond / 1024.0);
    return text;
}

std::string DurationText(double seconds) {
    // Rounded before it is split, so 59.6 gives "1:00" and never "0:60"; negative times become 0.
    const long s = static_cast<long>(std::lround(std::max(0.0, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

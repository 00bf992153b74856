#include "upgrade/core/UpgradeOutcome.h"

#include <cstdio>

namespace flashlane {

std::string McuVersion::text() const {
    char text[16];
    if (inLoader())
        std::snprintf(text, sizeof text, "V0.%d", byte2);
    else
        std::snprintf(text, sizeof text, "V%d.%d", byte1 / 10, byte1 % 10);
    return text;
}

std::string FpgaVersion::text() const {
    char text[16];
    std::snprintf(text, sizeof text, "V%d.%d", byte1 / 10, byte1 % 10);
    return text;
}

}  // namespace flashlane

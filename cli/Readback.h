#pragma once
// After settings went out: read the converter back and tell which keys it did not take, and
// why when it took none (its DIP switches are not at "Controls-PC").

#include "cli/ConverterRun.h"
#include "cli/SettingKeys.h"

#include <vector>

struct ExpectedSetting {
    const SettingKey* key;
    int row;  // the row the page would show once the converter took it
};

// The text the panel shows when a converter does not take settings from the computer.
inline constexpr const char* kDipSwitchMessage = "Please set DIP switches to \"Controls-PC\".";

// Reads the converter and compares. Done when every key was taken; NoAnswer when the read
// brings nothing; Refuses otherwise, with `error` naming the keys or the DIP switches. The
// entry gets "not-taken" (the keys) when some were not taken.
ExitStatus ReadBack(ConverterRun& run, const std::vector<ExpectedSetting>& expected, nlohmann::json& entry,
                    std::string& error);

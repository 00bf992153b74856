#pragma once
// korventa upgrade --progress=json: one JSON object per event of an upgrade, each on a line
// of its own, for scripts that show their own progress. Every object names its converter
// ("converter": the number of the list, "path") and its "event": "started", "image", "step",
// "data" (when the percentage of the package's data written changes), "skipped", "note",
// and at the end "done" or "failed".

#include "upgrade/core/FirmwarePackage.h"
#include "upgrade/core/UpgradeOutcome.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <string>

namespace progress_events {

struct Converter {
    int number = 0;
    std::string path;
};

nlohmann::ordered_json Started(const Converter& converter, int images, int64_t totalBytes);
nlohmann::ordered_json Image(const Converter& converter, const flashlane::SingleFileInfo& record, int image, int images);
nlohmann::ordered_json Step(const Converter& converter, uint8_t command, const char* name, int image);
nlohmann::ordered_json Data(const Converter& converter, int64_t done, int64_t total, double bytesPerSecond);
nlohmann::ordered_json Skipped(const Converter& converter, int image);
nlohmann::ordered_json Note(const Converter& converter, const std::string& text);
// "done", or "failed" with the error code ("0x0041", null when none) and the cause.
nlohmann::ordered_json Ended(const Converter& converter, const flashlane::UpgradeOutcome& outcome);

// The event as one line of `out`, flushed at once.
void Write(std::FILE* out, const nlohmann::ordered_json& event);

// The cause of a failed step as a word for scripts ("no-reply", "not-acknowledged", ...).
const char* CauseName(flashlane::FailureCause cause);

}  // namespace progress_events

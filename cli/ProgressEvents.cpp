/*
 * Builds the JSON events of an upgrade and writes them out. Each builder starts from the same
 * three fields and adds its own, and Write turns the result into one line. The builders keep no
 * state, so the order of events is up to the caller.
 */
#include "cli/ProgressEvents.h"

namespace progress_events {

namespace {

// An ordered_json keeps insertion order, so every line begins with event, converter and path.
nlohmann::ordered_json Event(const Converter& converter, const char* name) {
    return {{"event", name}, {"converter", converter.number}, {"path", converter.path}};
}

std::string Hex(int value) {
    // A negative value prints as eight digits, which still fits.
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

nlohmann::ordered_json Started(const Converter& converter, int images, int64_t totalBytes) {
    nlohmann::ordered_json event = Event(converter, "started");
    event["images"] = images;
    event["bytes"] = totalBytes;
    return event;
}

nlohmann::ordered_json Image(const Converter& converter, const flashlane::SingleFileInfo& record, int image, int images) {
    nlohmann::ordered_json event = Event(converter, "image");
    event["image"] = image;
    event["images"] = images;
    event["kind"] = flashlane::KindOf(record) == flashlane::ImageKind::Mcu ? "MCU" : "FPGA";
    event["name"] = flashlane::FieldText(record.name);
    event["size"] = record.size;
    return event;
}

nlohmann::ordered_json Step(const Converter& converter, uint8_t command, const char* name, int image) {
    nlohmann::ordered_json event = Event(converter, "step");
    event["image"] = image;
    event["step"] = name;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", command);
    event["command"] = hex;
    return event;
}

nlohmann::ordered_json Data(const Converter& converter, int64_t done, int64_t total, double bytesPerSecond) {
    nlohmann::ordered_json event = Event(converter, "data");
    event["done"] = done;
    event["total"] = total;
    // Multiplied before dividing, in 64 bits, and rounded down: 999 of 1000 gives 99, so 100
    // appears only once done reaches total. An empty total gives 0 rather than a division by zero.
    event["percent"] = total > 0 ? static_cast<int>(done * 100 / total) : 0;
    event["bytes-per-second"] = static_cast<int64_t>(bytesPerSecond);
    return event;
}

nlohmann::ordered_json Skipped(const Converter& converter, int image) {
    nlohmann::ordered_json event = Event(converter, "skipped");
    event["image"] = image;
    return event;
}

nlohmann::ordered_json Note(const Converter& converter, const std::string& text) {
    nlohmann::ordered_json event = Event(converter, "note");
    event["text"] = text;
    return event;
}

// These words are output that scripts compare against, so changing one breaks them. With no
// default case, a compiler can warn when a new cause is missing here.
const char* CauseName(flashlane::FailureCause cause) {
    using flashlane::FailureCause;
    switch (cause) {
    case FailureCause::None: return "none";
    case FailureCause::NoReply: return "no-reply";
    case FailureCause::NotAcknowledged: return "not-acknowledged";
    case FailureCause::LinkLost: return "converter-gone";
    case FailureCause::LoaderNotFound: return "loader-not-found";
    case FailureCause::PackageEndsEarly: return "package-ends-early";
    case FailureCause::PackageGone: return "package-gone";
    case FailureCause::Stopped: return "stopped";
    }
    return "none";
}

nlohmann::ordered_json Ended(const Converter& converter, const flashlane::UpgradeOutcome& outcome) {
    const bool done = outcome.end == flashlane::UpgradeEnd::Done;
    nlohmann::ordered_json event = Event(converter, done ? "done" : "failed");
    // A finished upgrade carries only the common fields; the ones below describe a failure.
    if (done) return event;
    // Code 0 stands for no error code and becomes null; 0x41 becomes "0x0041".
    event["code"] = outcome.code ? nlohmann::ordered_json(Hex(outcome.code)) : nlohmann::ordered_json(nullptr);
    event["cause"] = CauseName(outcome.cause);
    event["image"] = outcome.image;
    event["left-in-loader"] = outcome.switchedToLoader;
    return event;
}

void Write(std::FILE* out, const nlohmann::ordered_json& event) {
    // Indent -1 keeps the object on one line, and JSON escapes line feeds inside strings. With the
    // replace handler, bytes that are not valid UTF-8, possible in a path or an image name, become
    // U+FFFD; the default handler would throw.
    std::fprintf(out, "%s\n", event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    // Without the flush, a script reading through a pipe could get events late and in bursts.
    std::fflush(out);
}

}  // namespace progress_events

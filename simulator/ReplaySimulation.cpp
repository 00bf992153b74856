#include "simulator/ReplaySimulation.h"

#include "platform/hid/ReportTrace.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace sim {

namespace {

// A capture of a long session is some megabytes; a file far larger is no capture.
constexpr std::streamoff kCaptureBytesMax = 256 << 20;

}  // namespace

ReplaySimulation::ReplaySimulation(const Capture& capture, const std::string& logFile) : SimulatedHid(logFile) {
    for (const auto& captured : capture.devices) {
        auto device = std::make_shared<ReplayDevice>(captured);
        paths_.push_back(backend_->plug(captured.info, device));
        devices_.push_back(std::move(device));
    }
}

std::unique_ptr<ReplaySimulation> ReplaySimulation::FromFile(const std::string& file, std::string& error) {
    const auto fail = [&](const std::string& why) {
        error = "cannot read the capture " + file + ": " + why;
        return nullptr;
    };
    // A FIFO or a device would block the start, or never end.
    std::error_code status;
    if (!std::filesystem::exists(file, status)) return fail(status ? status.message() : std::strerror(ENOENT));
    if (!std::filesystem::is_regular_file(file, status)) return fail("not a regular file");
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return fail(std::strerror(errno));
    const std::streamoff size = in.tellg();
    if (size < 0) return fail("read error");
    if (size > kCaptureBytesMax) return fail("larger than 256 MiB");
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), size)) return fail("read error");
    std::string why;
    const auto capture = ReadCapture(text, why);
    if (!capture) return fail(why);
    return std::make_unique<ReplaySimulation>(*capture);
}

std::string ReplaySimulation::unansweredText() const {
    std::string text;
    for (size_t i = 0; i < devices_.size(); ++i) {
        for (const auto& u : devices_[i]->unanswered()) {
            text += "no answer in the capture for " + platform::TraceReportText(platform::TraceDirection::Out, paths_[i], u.report);
            if (u.times > 1) text += " (" + std::to_string(u.times) + " times)";
            text += '\n';
        }
    }
    return text;
}

}  // namespace sim

#include "simulator/ReplaySimulation.h"

#include "platform/SystemError.h"
#include "platform/hid/ReportTrace.h"
#include "simulator/ReplayBackend.h"

#include <cerrno>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

// A capture of a long session is some megabytes; a file far larger is no capture.
constexpr off_t kCaptureBytesMax = 256 << 20;

}  // namespace

// The devices and what comes and goes when, shared with the devices and the front backend
// (through weak pointers: neither keeps the replay alive).
struct ReplaySimulation::Schedule {
    std::weak_ptr<platform::SimulatedBackend> backend;
    std::vector<std::shared_ptr<ReplayDevice>> devices;
    std::vector<platform::HidInterfaceInfo> infos;
    std::vector<std::vector<std::vector<DeviceEvent>>> after;  // per device and exchange
    std::mutex mutex;
    std::vector<DeviceEvent> due;  // in the order their reports were answered

    void answered(size_t device, size_t exchange) {
        std::lock_guard lock(mutex);
        auto& events = after[device][exchange];
        due.insert(due.end(), events.begin(), events.end());
        events.clear();
    }
    // Plugs and unplugs what is due, in order, without a lock held (an unplug tells the
    // program, which may enumerate at once).
    void catchUp() {
        std::vector<DeviceEvent> now;
        {
            std::lock_guard lock(mutex);
            now.swap(due);
        }
        const auto shared = backend.lock();
        if (!shared) return;
        for (const DeviceEvent& event : now) apply(*shared, event);
    }
    void apply(platform::SimulatedBackend& on, const DeviceEvent& event) {
        if (event.plug)
            on.plug(infos[event.device], devices[event.device]);
        else
            on.unplug(infos[event.device].path);
    }
};

ReplaySimulation::ReplaySimulation(const Capture& capture, const std::string& logFile)
    : SimulatedHid(logFile), schedule_(std::make_shared<Schedule>()) {
    schedule_->backend = backend_;
    std::weak_ptr<Schedule> weak = schedule_;
    for (size_t i = 0; i < capture.devices.size(); ++i) {
        const CapturedDevice& captured = capture.devices[i];
        schedule_->devices.push_back(std::make_shared<ReplayDevice>(captured, [weak, i](size_t exchange) {
            if (auto schedule = weak.lock()) schedule->answered(i, exchange);
        }));
        schedule_->infos.push_back(captured.info);
        auto& after = schedule_->after.emplace_back();
        for (const auto& exchange : captured.exchanges) after.push_back(exchange.then);
    }
    for (const DeviceEvent& event : capture.atStart) schedule_->apply(*backend_, event);
    putInFront(std::make_unique<ReplayBackend>(*backend_, [weak] {
        if (auto schedule = weak.lock()) schedule->catchUp();
    }));
}

const std::vector<std::shared_ptr<ReplayDevice>>& ReplaySimulation::devices() const { return schedule_->devices; }

std::unique_ptr<ReplaySimulation> ReplaySimulation::FromFile(const std::string& file, std::string& error,
                                                             platform::FileIdentity* identity) {
    const auto fail = [&](const std::string& why) {
        error = "cannot read the capture " + file + ": " + why;
        return nullptr;
    };
    // A FIFO or a device would block the start, or never end: the opened file itself is
    // checked, not the name before it was opened.
    const platform::OpenedFile opened = platform::OpenRegularFile(file);
    if (opened.fd < 0) {
        if (opened.error) return fail(platform::SystemErrorText(opened.error));
        return fail("not a regular file");
    }
    struct stat info {};
    if (::fstat(opened.fd, &info) != 0 || info.st_size > kCaptureBytesMax) {
        const int why = errno;
        ::close(opened.fd);
        return fail(info.st_size > kCaptureBytesMax ? "larger than 256 MiB" : platform::SystemErrorText(why));
    }
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(opened.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int why = errno;
            ::close(opened.fd);
            return fail(platform::SystemErrorText(why));
        }
        if (got == 0) break;
        if (text.size() + static_cast<size_t>(got) > static_cast<size_t>(kCaptureBytesMax)) {
            ::close(opened.fd);
            return fail("larger than 256 MiB");
        }
        text.append(chunk, static_cast<size_t>(got));
    }
    ::close(opened.fd);
    std::string why;
    const auto capture = ReadCapture(text, why);
    if (!capture) return fail(why);
    if (identity) *identity = opened.identity;
    return std::make_unique<ReplaySimulation>(*capture);
}

std::string ReplaySimulation::unansweredText() const {
    std::string text;
    for (size_t i = 0; i < schedule_->devices.size(); ++i) {
        for (const auto& u : schedule_->devices[i]->unanswered()) {
            text += "no answer in the capture for " +
                    platform::TraceReportText(platform::TraceDirection::Out, schedule_->infos[i].path, u.report);
            if (u.times > 1) text += " (" + std::to_string(u.times) + " times)";
            text += '\n';
        }
    }
    return text;
}

}  // namespace sim

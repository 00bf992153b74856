/*
 * Wraps another backend so that its traffic and its comings and goings end up in one ReportTrace,
 * while results pass through unchanged. Opening a device hands back a handle that traces around
 * the inner handle's calls. Enumerations and removal notices both work on the shared listing under
 * its mutex, so whichever sees a removal first takes the path out and the other stays silent.
 */
#include "platform/hid/TracingBackend.h"

namespace platform {

namespace {

class TracingHandle : public HidHandle {
public:
    TracingHandle(std::unique_ptr<HidHandle> inner, std::string path, std::shared_ptr<ReportTrace> trace)
        : inner_(std::move(inner)), path_(std::move(path)), trace_(std::move(trace)) {}

    std::optional<int> inputReportLength() const override { return inner_->inputReportLength(); }

    IoStatus write(std::span<const uint8_t> report, std::chrono::milliseconds limit) override {
        // Traced whatever becomes of the write: one that is refused or times out leaves its OUT
        // entry too.
        trace_->report(TraceDirection::Out, path_, report);
        return inner_->write(report, limit);
    }

    int read(std::span<uint8_t> buffer, std::chrono::milliseconds limit) override {
        const int got = inner_->read(buffer, limit);
        // Only the bytes received are traced, not the rest of the buffer; a timeout (0) or a
        // failure (-1) leaves no entry.
        if (got > 0) trace_->report(TraceDirection::In, path_, buffer.first(static_cast<size_t>(got)));
        return got;
    }

    bool discardPendingInput() override { return inner_->discardPendingInput(); }
    void cancelRead() override { inner_->cancelRead(); }

private:
    std::unique_ptr<HidHandle> inner_;
    std::string path_;
    std::shared_ptr<ReportTrace> trace_;
};

}  // namespace

TracingBackend::TracingBackend(HidBackend& inner, std::shared_ptr<ReportTrace> trace)
    : inner_(inner), trace_(std::move(trace)), listing_(std::make_shared<Listing>()) {}

std::optional<std::vector<HidInterfaceInfo>> TracingBackend::enumerate() {
    auto infos = inner_.enumerate();
    // A failed enumeration leaves the listing as it was, so no interface is reported gone because
    // of it.
    if (!infos) return infos;
    std::lock_guard lock(listing_->mutex);
    std::map<std::string, std::string> now;
    std::vector<const HidInterfaceInfo*> appeared;
    for (const auto& info : *infos) {
        std::string text = TraceDeviceText(info);
        const auto before = listing_->devices.find(info.path);
        // Compared before the text is moved into `now` below. A known path with a different text
        // counts as new here and as gone in the next loop.
        const bool isNew = before == listing_->devices.end() || before->second != text;
        if (!now.emplace(info.path, std::move(text)).second) continue;  // a path listed twice: its first entry
        if (isNew) appeared.push_back(&info);
    }
    for (const auto& [path, text] : listing_->devices) {
        const auto still = now.find(path);
        if (still == now.end() || still->second != text) trace_->gone(path);
    }
    for (const HidInterfaceInfo* info : appeared) trace_->device(*info);
    listing_->devices = std::move(now);
    return infos;
}

OpenResult TracingBackend::open(const std::string& path, HidAccess access) {
    OpenResult result = inner_.open(path, access);
    if (result.handle && access != HidAccess::AttributesOnly)
        result.handle = std::make_unique<TracingHandle>(std::move(result.handle), path, trace_);
    return result;
}

std::unique_ptr<HidBackend::Subscription> TracingBackend::watchRemovals(
    std::function<void(const std::string& path)> onRemoved) {
    // Captures the shared pointers and not `this`, since a notice may come after this backend is
    // destroyed.
    return inner_.watchRemovals([listing = listing_, trace = trace_, onRemoved = std::move(onRemoved)](const std::string& path) {
        {
            std::lock_guard lock(listing->mutex);
            if (listing->devices.erase(path)) trace->gone(path);
        }
        // Called with the listing unlocked: the callback may enumerate again, which takes the same
        // mutex.
        onRemoved(path);
    });
}

}  // namespace platform

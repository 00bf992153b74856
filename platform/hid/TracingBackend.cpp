#include "platform/hid/TracingBackend.h"

namespace platform {

namespace {

// What the inner handle tells of late writes and the input it drops, into the trace. Shared
// with the handle's threads, which may outlive the TracingHandle.
class TraceLateEvents : public HidHandleListener {
public:
    TraceLateEvents(std::string path, std::shared_ptr<ReportTrace> trace)
        : path_(std::move(path)), trace_(std::move(trace)) {}
    void writeTimedOut(std::span<const uint8_t> report) override {
        trace_->report(TraceDirection::Out, path_, report, TraceMark::TimedOut);
    }
    void lateWriteEnded(std::span<const uint8_t> report, bool reachedDevice) override {
        trace_->report(TraceDirection::Out, path_, report, reachedDevice ? TraceMark::Late : TraceMark::Failed);
    }
    void inputDropped(std::span<const uint8_t> report) override {
        trace_->report(TraceDirection::In, path_, report, TraceMark::Dropped);
    }

private:
    std::string path_;
    std::shared_ptr<ReportTrace> trace_;
};

class TracingHandle : public HidHandle {
public:
    TracingHandle(std::unique_ptr<HidHandle> inner, std::string path, std::shared_ptr<ReportTrace> trace)
        : inner_(std::move(inner)), path_(std::move(path)), trace_(std::move(trace)) {
        toldOfTimeOuts_ = inner_->setListener(std::make_shared<TraceLateEvents>(path_, trace_));
    }

    std::optional<int> inputReportLength() const override { return inner_->inputReportLength(); }

    // Written once the write has ended, so that the line says what became of the report. (A
    // reply can only follow a write that went out, and is read after it on this handle or, on
    // a read handle of the same device, by an exchange that waits for the write first.)
    IoStatus write(std::span<const uint8_t> report, std::chrono::milliseconds limit) override {
        const IoStatus status = inner_->write(report, limit);
        switch (status) {
        case IoStatus::Ok: trace_->report(TraceDirection::Out, path_, report); break;
        case IoStatus::Failed: trace_->report(TraceDirection::Out, path_, report, TraceMark::Failed); break;
        case IoStatus::TimedOut:  // told by the inner handle before it returned, unless it cannot tell
            if (!toldOfTimeOuts_) trace_->report(TraceDirection::Out, path_, report, TraceMark::TimedOut);
            break;
        }
        return status;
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
    // The inner handle's listener is the trace's.
    bool setListener(std::shared_ptr<HidHandleListener>) override { return false; }

private:
    std::unique_ptr<HidHandle> inner_;
    std::string path_;
    std::shared_ptr<ReportTrace> trace_;
    bool toldOfTimeOuts_ = false;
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

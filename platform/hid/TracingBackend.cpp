#include "platform/hid/TracingBackend.h"

namespace platform {

namespace {

class TracingHandle : public HidHandle {
public:
    TracingHandle(std::unique_ptr<HidHandle> inner, std::string path, std::shared_ptr<ReportTrace> trace)
        : inner_(std::move(inner)), path_(std::move(path)), trace_(std::move(trace)) {}

    std::optional<int> inputReportLength() const override { return inner_->inputReportLength(); }

    IoStatus write(std::span<const uint8_t> report, std::chrono::milliseconds limit) override {
        trace_->report(TraceDirection::Out, path_, report);
        return inner_->write(report, limit);
    }

    int read(std::span<uint8_t> buffer, std::chrono::milliseconds limit) override {
        const int got = inner_->read(buffer, limit);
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
    : inner_(inner), trace_(std::move(trace)) {}

std::optional<std::vector<HidInterfaceInfo>> TracingBackend::enumerate() {
    auto infos = inner_.enumerate();
    if (!infos) return infos;
    std::lock_guard lock(mutex_);
    for (const auto& info : *infos)
        if (described_.insert(TraceDeviceText(info)).second) trace_->device(info);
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
    return inner_.watchRemovals(std::move(onRemoved));
}

}  // namespace platform

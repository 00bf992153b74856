/*
 * Puts a callback in front of another backend: it runs before each enumeration, each opening and
 * each report written, and the rest passes straight through. open() wraps the inner handle in a
 * ReplayHandle that shares the callback object, so a write sets off the same catching up as the
 * backend's own calls, and the callback stays alive as long as a handle holds it.
 */
#include "simulator/ReplayBackend.h"

namespace sim {

namespace {

class ReplayHandle : public platform::HidHandle {
public:
    ReplayHandle(std::unique_ptr<platform::HidHandle> inner, std::shared_ptr<std::function<void()>> catchUp)
        : inner_(std::move(inner)), catchUp_(std::move(catchUp)) {}

    std::optional<int> inputReportLength() const override { return inner_->inputReportLength(); }
    // Catching up comes before the report goes in, so what this report itself makes due waits for
    // a later call, and its answer can be read first.
    platform::IoStatus write(std::span<const uint8_t> report, std::chrono::milliseconds limit) override {
        (*catchUp_)();
        return inner_->write(report, limit);
    }
    int read(std::span<uint8_t> buffer, std::chrono::milliseconds limit) override { return inner_->read(buffer, limit); }
    bool discardPendingInput() override { return inner_->discardPendingInput(); }
    void cancelRead() override { inner_->cancelRead(); }
    bool setListener(std::shared_ptr<platform::HidHandleListener> listener) override {
        return inner_->setListener(std::move(listener));
    }

private:
    std::unique_ptr<platform::HidHandle> inner_;
    std::shared_ptr<std::function<void()>> catchUp_;
};

}  // namespace

ReplayBackend::ReplayBackend(platform::HidBackend& inner, std::function<void()> catchUp)
    : inner_(inner), catchUp_(std::make_shared<std::function<void()>>(std::move(catchUp))) {}

std::optional<std::vector<platform::HidInterfaceInfo>> ReplayBackend::enumerate() {
    (*catchUp_)();
    return inner_.enumerate();
}

platform::OpenResult ReplayBackend::open(const std::string& path, platform::HidAccess access) {
    (*catchUp_)();
    platform::OpenResult result = inner_.open(path, access);
    // A failed opening has no handle to wrap and is returned as the inner backend gave it.
    if (result.handle) result.handle = std::make_unique<ReplayHandle>(std::move(result.handle), catchUp_);
    return result;
}

std::unique_ptr<platform::HidBackend::Subscription> ReplayBackend::watchRemovals(
    std::function<void(const std::string& path)> onRemoved) {
    return inner_.watchRemovals(std::move(onRemoved));
}

}  // namespace sim

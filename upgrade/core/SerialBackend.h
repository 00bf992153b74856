#pragma once
// A HID backend whose enumerate() and open() run one at a time, whatever thread calls them:
// a scan on the thread of a handler and the removal check on the notice's thread may
// overlap, and hidapi keeps the error of its last enumeration or opening in one global.
// Reads and writes on the opened handles are not serialised (each handle allows one of each
// at a time).

#include "platform/hid/HidBackend.h"

#include <mutex>

namespace flashlane {

class SerialBackend : public platform::HidBackend {
public:
    explicit SerialBackend(platform::HidBackend& backend) : backend_(backend) {}

    std::optional<std::vector<platform::HidInterfaceInfo>> enumerate() override {
        std::lock_guard lock(mutex_);
        return backend_.enumerate();
    }
    platform::OpenResult open(const std::string& path, platform::HidAccess access) override {
        std::lock_guard lock(mutex_);
        return backend_.open(path, access);
    }
    std::unique_ptr<Subscription> watchRemovals(std::function<void(const std::string& path)> onRemoved) override {
        return backend_.watchRemovals(std::move(onRemoved));
    }

private:
    platform::HidBackend& backend_;
    std::mutex mutex_;
};

}  // namespace flashlane

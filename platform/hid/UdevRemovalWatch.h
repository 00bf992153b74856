#pragma once
// Removal notices for hidraw nodes from the udev monitor, on a thread of its own.

#include "platform/hid/HidBackend.h"

#include <atomic>
#include <thread>

namespace platform {

class UdevRemovalWatch : public HidBackend::Subscription {
public:
    explicit UdevRemovalWatch(std::function<void(const std::string& path)> onRemoved);
    ~UdevRemovalWatch() override;

private:
    void run();

    std::function<void(const std::string&)> onRemoved_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace platform

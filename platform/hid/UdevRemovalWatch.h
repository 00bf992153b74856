#pragma once
// Removal notices for hidraw nodes from the udev monitor, on a thread of its own. The monitor
// listens from the moment the constructor returns; the destructor wakes the thread at once.
// A monitor whose socket fails (POLLERR, POLLHUP) is opened again, and the trace says so once.

#include "platform/hid/HidBackend.h"

#include <thread>

struct udev;
struct udev_monitor;

namespace platform {

class UdevRemovalWatch : public HidBackend::Subscription {
public:
    explicit UdevRemovalWatch(std::function<void(const std::string& path)> onRemoved);
    ~UdevRemovalWatch() override;

    // Whether the udev monitor could be set up; without it no notice comes, and the users of
    // the link take a failed read or write as the removal. Asked before the thread runs.
    bool listening() const { return thread_.joinable(); }

private:
    void run();

    std::function<void(const std::string&)> onRemoved_;
    udev* context_ = nullptr;
    udev_monitor* monitor_ = nullptr;  // the thread's own once it runs
    int wakeFd_ = -1;  // an eventfd that the destructor signals
    std::thread thread_;
};

}  // namespace platform

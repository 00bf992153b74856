#include "platform/hid/UdevRemovalWatch.h"

#include "platform/Trace.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// A monitor of hidraw events, receiving; null when it cannot be set up.
udev_monitor* OpenMonitor(udev* context) {
    udev_monitor* monitor = context ? udev_monitor_new_from_netlink(context, "udev") : nullptr;
    if (!monitor) return nullptr;
    udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr);
    if (udev_monitor_enable_receiving(monitor) < 0) {
        udev_monitor_unref(monitor);
        return nullptr;
    }
    return monitor;
}

constexpr int kRetryMs = 1000;  // how often a monitor that cannot be set up again is tried

}  // namespace

UdevRemovalWatch::UdevRemovalWatch(std::function<void(const std::string& path)> onRemoved)
    : onRemoved_(std::move(onRemoved)) {
    // Set up here, not on the thread: a removal right after the constructor returns is seen.
    context_ = udev_new();
    monitor_ = OpenMonitor(context_);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (monitor_ && wakeFd_ >= 0) thread_ = std::thread([this] { run(); });
}

UdevRemovalWatch::~UdevRemovalWatch() {
    if (thread_.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
        // Waits for a callback in progress; the descriptors and the monitor are released only once
        // the thread no longer uses them.
        thread_.join();
    }
    if (wakeFd_ >= 0) ::close(wakeFd_);
    if (monitor_) udev_monitor_unref(monitor_);
    if (context_) udev_unref(context_);
}

void UdevRemovalWatch::run() {
    bool said = false;
    for (;;) {
        // Without a monitor (it broke and could not be set up again), only the wake-up is
        // watched, and a new monitor is tried now and then.
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {monitor_ ? udev_monitor_get_fd(monitor_) : -1, POLLIN, 0}};
        if (::poll(fds, monitor_ ? 2 : 1, monitor_ ? -1 : kRetryMs) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        if (!monitor_ || (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL))) {
            // The socket broke (a burst of events overflows it, say): removals from now on
            // would go unnoticed. Those lost with it cannot be told; the next scan sees them.
            if (monitor_) udev_monitor_unref(monitor_);
            monitor_ = OpenMonitor(context_);
            if (!said) {
                said = true;
                Trace(monitor_ ? "the udev monitor of device removals failed; it has been opened again\n"
                               : "the udev monitor of device removals failed and cannot be opened again; it is "
                                 "tried again every second\n");
            }
            continue;
        }
        if (!(fds[1].revents & POLLIN)) continue;
        udev_device* device = udev_monitor_receive_device(monitor_);
        if (!device) continue;
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        if (action && node && std::strcmp(action, "remove") == 0) onRemoved_(node);
        udev_device_unref(device);
    }
}

}  // namespace platform

/*
 * Listens for hidraw removals from udev on a thread of its own and passes each removed device node
 * to the callback on that thread. The constructor sets up the monitor and an eventfd, and the
 * thread starts only if both exist; otherwise no removal is ever reported. The destructor signals
 * the eventfd to end the loop.
 */
#include "platform/hid/UdevRemovalWatch.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {

UdevRemovalWatch::UdevRemovalWatch(std::function<void(const std::string& path)> onRemoved)
    : onRemoved_(std::move(onRemoved)) {
    // Set up here, not on the thread: a removal right after the constructor returns is seen.
    context_ = udev_new();
    monitor_ = context_ ? udev_monitor_new_from_netlink(context_, "udev") : nullptr;
    if (monitor_) {
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr);
        if (udev_monitor_enable_receiving(monitor_) < 0) {
            // A null monitor keeps the thread from starting.
            udev_monitor_unref(monitor_);
            monitor_ = nullptr;
        }
    }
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
    pollfd fds[2] = {{udev_monitor_get_fd(monitor_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Checked before the monitor's input, so a stop request wins over removals still queued.
        if (fds[1].revents || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))) return;
        if (!(fds[0].revents & POLLIN)) continue;
        udev_device* device = udev_monitor_receive_device(monitor_);
        if (!device) continue;
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        // `node` belongs to the device, so the reference is dropped only after the call.
        if (action && node && std::strcmp(action, "remove") == 0) onRemoved_(node);
        udev_device_unref(device);
    }
}

}  // namespace platform

#include "platform/hid/UdevRemovalWatch.h"

#include <libudev.h>
#include <poll.h>

#include <cstring>

namespace platform {

UdevRemovalWatch::UdevRemovalWatch(std::function<void(const std::string& path)> onRemoved)
    : onRemoved_(std::move(onRemoved)), thread_([this] { run(); }) {}

UdevRemovalWatch::~UdevRemovalWatch() {
    stop_ = true;
    thread_.join();
}

void UdevRemovalWatch::run() {
    udev* context = udev_new();
    udev_monitor* monitor = context ? udev_monitor_new_from_netlink(context, "udev") : nullptr;
    if (monitor) {
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr);
        if (udev_monitor_enable_receiving(monitor) < 0) {
            udev_monitor_unref(monitor);
            monitor = nullptr;
        }
    }
    // Without a monitor no notice comes; the users of the link then take a failed read or
    // write as the removal.
    const int fd = monitor ? udev_monitor_get_fd(monitor) : -1;
    while (!stop_ && fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        udev_device* device = udev_monitor_receive_device(monitor);
        if (!device) continue;
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        if (action && node && std::strcmp(action, "remove") == 0) onRemoved_(node);
        udev_device_unref(device);
    }
    if (monitor) udev_monitor_unref(monitor);
    if (context) udev_unref(context);
}

}  // namespace platform

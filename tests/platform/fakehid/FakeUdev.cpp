/*
 * Defines the libudev functions by itself and gives libudev's opaque types bodies of its own, so
 * that a program linked with it hears of the removals a test makes up. SendRemoval queues the node
 * and puts one byte into each receiving monitor's pipe; the code under test polls the read end,
 * and udev_monitor_receive_device takes one byte and then one node. The list of monitors, their
 * queues and the counters are shared under g_mutex. Nodes sent before
 * udev_monitor_enable_receiving are not kept for that monitor.
 */
#include "tests/platform/fakehid/FakeUdev.h"

#include <libudev.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <vector>

struct udev {
    int unused = 0;
};

struct udev_monitor {
    int readFd = -1;
    int writeFd = -1;  // -1 once broken
    bool receiving = false;
    std::deque<std::string> events;  // removed nodes; guarded by g_mutex
};

struct udev_device {
    std::string node;
};

namespace {

std::mutex g_mutex;
std::vector<udev_monitor*> g_monitors;
bool g_fail = false;
int g_opened = 0;

}  // namespace

namespace fakeudev {

void SendRemoval(const std::string& node) {
    std::lock_guard lock(g_mutex);
    for (udev_monitor* monitor : g_monitors) {
        if (!monitor->receiving || monitor->writeFd < 0) continue;
        // One byte goes with each queued node, so the descriptor stays readable while nodes are
        // left to fetch.
        monitor->events.push_back(node);
        const char one = 1;
        [[maybe_unused]] const auto written = ::write(monitor->writeFd, &one, 1);
    }
}

void BreakMonitors() {
    std::lock_guard lock(g_mutex);
    for (udev_monitor* monitor : g_monitors) {
        // With the write end closed, bytes already in the pipe can still be read, and then read
        // gives 0. The -1 keeps a second call, or the unref, from closing a descriptor number that
        // may be in use again.
        if (monitor->writeFd >= 0) ::close(monitor->writeFd);
        monitor->writeFd = -1;
    }
}

void FailMonitors(bool fail) {
    std::lock_guard lock(g_mutex);
    g_fail = fail;
}

int MonitorsOpened() {
    std::lock_guard lock(g_mutex);
    return g_opened;
}

}  // namespace fakeudev

extern "C" {

struct udev* udev_new(void) { return new udev; }

struct udev* udev_unref(struct udev* context) {
    delete context;
    return nullptr;
}

struct udev_monitor* udev_monitor_new_from_netlink(struct udev*, const char*) {
    std::lock_guard lock(g_mutex);
    if (g_fail) return nullptr;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return nullptr;
    auto* monitor = new udev_monitor;
    monitor->readFd = fds[0];
    monitor->writeFd = fds[1];
    g_monitors.push_back(monitor);
    ++g_opened;
    return monitor;
}

int udev_monitor_filter_add_match_subsystem_devtype(struct udev_monitor*, const char*, const char*) { return 0; }

int udev_monitor_enable_receiving(struct udev_monitor* monitor) {
    std::lock_guard lock(g_mutex);
    monitor->receiving = true;
    return 0;
}

int udev_monitor_get_fd(struct udev_monitor* monitor) { return monitor->readFd; }

struct udev_device* udev_monitor_receive_device(struct udev_monitor* monitor) {
    char byte;
    // Read before taking g_mutex: the pipe blocks while it is empty, and SendRemoval needs the
    // mutex to write the byte that ends the wait.
    if (::read(monitor->readFd, &byte, 1) != 1) return nullptr;
    std::lock_guard lock(g_mutex);
    if (monitor->events.empty()) return nullptr;
    auto* device = new udev_device{monitor->events.front()};
    monitor->events.pop_front();
    return device;
}

struct udev_monitor* udev_monitor_unref(struct udev_monitor* monitor) {
    std::lock_guard lock(g_mutex);
    // Taken off the list before it is deleted, so SendRemoval and BreakMonitors cannot reach a
    // freed monitor.
    g_monitors.erase(std::remove(g_monitors.begin(), g_monitors.end(), monitor), g_monitors.end());
    ::close(monitor->readFd);
    if (monitor->writeFd >= 0) ::close(monitor->writeFd);
    delete monitor;
    return nullptr;
}

const char* udev_device_get_action(struct udev_device*) { return "remove"; }

const char* udev_device_get_devnode(struct udev_device* device) { return device->node.c_str(); }

struct udev_device* udev_device_unref(struct udev_device* device) {
    delete device;
    return nullptr;
}

}  // extern "C"

#pragma once
// The two worker threads that watch the link for the program's life: the write watcher
// clears transferBusy when a report write completes; the input monitor logs input reports
// that arrive outside an exchange.

#include "upgrade/core/UpgradeLink.h"
#include "upgrade/core/UpgradeTiming.h"
#include "upgrade/core/UpgradeUi.h"

#include <thread>

namespace flashlane {

// Thread bodies; each returns when the link's workers are asked to stop.
void WriteWatcherThread(UpgradeLink& link);
// Logs each report as " " and "XX " per byte, without time, with new line. A read that
// the handle refuses while connected counts as removal: `onLinkLost` is called with the
// connection's generation (on this thread; it must only post work to the UI thread).
void InputMonitorThread(UpgradeLink& link, UpgradeUi& ui, std::chrono::milliseconds slice,
                        std::function<void(uint64_t generation)> onLinkLost);

// The line the monitor logs for `count` received bytes.
std::string MonitorLine(const uint8_t* bytes, int count);

// Starts both threads; stops and joins them when destroyed.
class LinkWorkers {
public:
    LinkWorkers(UpgradeLink& link, UpgradeUi& ui, std::chrono::milliseconds monitorSlice,
                std::function<void(uint64_t generation)> onLinkLost);
    ~LinkWorkers();
    LinkWorkers(const LinkWorkers&) = delete;
    LinkWorkers& operator=(const LinkWorkers&) = delete;

private:
    UpgradeLink& link_;
    std::thread writeWatcher_;
    std::thread inputMonitor_;
};

}  // namespace flashlane

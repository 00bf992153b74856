/*
 * Runs two loops beside the rest of the tool, both driven by waits inside UpgradeLink. One turns
 * write completions into a cleared transferBusy; the other takes turns with the exchanges at
 * reading input, logs what arrives and reports a refused read as a lost link. LinkWorkers owns
 * both threads, so the link and the window must outlive it.
 */
#include "upgrade/core/LinkWorkers.h"

#include <cstdio>
#include <span>

namespace flashlane {

void WriteWatcherThread(UpgradeLink& link) {
    while (link.waitWriteCompleted()) link.transferBusy.store(0);
}

std::string MonitorLine(const uint8_t* bytes, int count) {
    std::string line = " ";
    // Two digits, a blank and the terminating null fill the four bytes exactly.
    char hex[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(hex, sizeof hex, "%02X ", bytes[i]);
        line += hex;
    }
    return line;
}

void InputMonitorThread(UpgradeLink& link, UpgradeUi& ui, std::chrono::milliseconds slice,
                        std::function<void(uint64_t generation)> onLinkLost) {
    for (;;) {
        const auto handles = link.beginMonitorRead();
        const auto& read = handles.read;
        if (!read) return;
        // Reads in slices, so that an exchange that wants the input waits one slice at most.
        const int n = read->read(std::span<uint8_t>(link.receiveBuffer), slice);
        // The line is built before endMonitorRead(), because after that an exchange may overwrite
        // receiveBuffer.
        std::string line;
        if (n > 0) {
            line = MonitorLine(link.receiveBuffer.data(), n);
            link.owedReplies.settle(KindOfReply(link.receiveBuffer.data(), n));  // a late reply, if one was owed
        }
        link.endMonitorRead();
        if (link.connected.load() != 1) continue;
        if (n > 0) {
            ui.AppendLog(line, false, true);
        } else if (n < 0 && read == link.readHandle()) {
            // The handle refused the read while still in use: the device is gone.
            if (onLinkLost) onLinkLost(handles.generation);
            // If the callback left the link connected with the same handle, the next read could be
            // refused at once; the sleep keeps the loop from spinning.
            if (link.connected.load() == 1 && read == link.readHandle()) std::this_thread::sleep_for(slice);
        }
    }
}

LinkWorkers::LinkWorkers(UpgradeLink& link, UpgradeUi& ui, std::chrono::milliseconds monitorSlice,
                         std::function<void(uint64_t generation)> onLinkLost)
    : link_(link) {
    // Has to precede the threads: with a stop request still set, both would return at their first
    // wait.
    link_.resetWorkersStop();
    writeWatcher_ = std::thread([&link] { WriteWatcherThread(link); });
    inputMonitor_ = std::thread([&link, &ui, monitorSlice, onLinkLost = std::move(onLinkLost)] {
        InputMonitorThread(link, ui, monitorSlice, onLinkLost);
    });
}

LinkWorkers::~LinkWorkers() {
    // The stop request comes before the cancelled read; otherwise the monitor could wake, find no
    // request and begin another read.
    link_.requestWorkersStop();
    link_.cancelReads();
    writeWatcher_.join();
    inputMonitor_.join();
}

}  // namespace flashlane

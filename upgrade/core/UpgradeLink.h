#pragma once
// The upgrade tool's connection state, shared by the UI thread (scans, exchanges, the
// upgrade), the two worker threads and the removal notices.
//
// The handles are swapped under a lock and handed out as shared pointers, so a thread that
// uses one keeps it alive even when a disconnect drops it meanwhile; closing a handle first
// cancels its reads, which completes a read outstanding on another thread.

#include "platform/hid/HidBackend.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace flashlane {

constexpr size_t kReceiveBufferSize = 512;

class UpgradeLink {
public:
    UpgradeLink() = default;
    UpgradeLink(const UpgradeLink&) = delete;
    UpgradeLink& operator=(const UpgradeLink&) = delete;

    // 1 after a scan found and opened the device; 0 otherwise.
    std::atomic<int> connected{0};
    // 1 while an upgrade has not yet written its first report.
    std::atomic<int> transferBusy{0};
    // Every input report is read into it: by an exchange, or by the input monitor when no
    // exchange is under way (never both: see MonitorPause).
    std::array<uint8_t, kReceiveBufferSize> receiveBuffer{};
    // The last write on the current handle did not complete in time: the handle refuses
    // writes until it has, which says nothing about the device being gone.
    std::atomic<bool> writeStuck{false};

    std::string devicePath() const;
    void setDevicePath(const std::string& path);

    std::shared_ptr<platform::HidHandle> readHandle() const;
    std::shared_ptr<platform::HidHandle> writeHandle() const;
    bool writeHandleValid() const { return writeHandle() != nullptr; }
    // Installs newly opened handles and counts a new connection (see generation()).
    void setHandles(std::shared_ptr<platform::HidHandle> read, std::shared_ptr<platform::HidHandle> write);
    // Cancels reads on both handles and drops them (marks them invalid).
    void closeHandles();
    // Cancels reads on both handles but keeps them: the device is gone, nothing outstanding
    // may wait for it. Any thread.
    void cancelReads();

    // Goes up with every setHandles(): a notice about an earlier connection can tell that
    // it is stale.
    uint64_t generation() const;

    // The "read event": wakes the input monitor (a scan found the device, the link is
    // being closed, an exchange ended).
    void signalReadEvent();
    // The "write event": a report write has completed; WriteWatcherThread clears
    // transferBusy.
    void signalWriteCompleted();

    // While a MonitorPause lives, the input monitor has no read outstanding and starts none;
    // the constructor waits for a running monitor read to end (at most the monitor's slice).
    class MonitorPause {
    public:
        explicit MonitorPause(UpgradeLink& link);
        ~MonitorPause();
        MonitorPause(const MonitorPause&) = delete;
        MonitorPause& operator=(const MonitorPause&) = delete;

    private:
        UpgradeLink& link_;
    };

    // --- for the worker threads (LinkWorkers) ---
    // Waits until the monitor may read (connected, valid read handle, no pause) or the
    // workers stop; returns the read handle to use, null when stopping. The caller then
    // owns the monitor read until endMonitorRead().
    std::shared_ptr<platform::HidHandle> beginMonitorRead();
    void endMonitorRead();
    // Waits for the write event (true) or the stop request (false).
    bool waitWriteCompleted();
    // Ends both waits above for good.
    void requestWorkersStop();
    void resetWorkersStop();

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string devicePath_;
    std::shared_ptr<platform::HidHandle> readHandle_;
    std::shared_ptr<platform::HidHandle> writeHandle_;
    uint64_t generation_ = 0;
    int pauses_ = 0;
    bool monitorReading_ = false;
    bool writeCompleted_ = false;
    bool stopWorkers_ = false;
};

}  // namespace flashlane

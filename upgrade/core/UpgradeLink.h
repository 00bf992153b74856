#pragma once
// The upgrade tool's connection state, shared by the UI thread (scans, exchanges, the
// upgrade), the two worker threads and the removal notices.
//
// The handles are swapped under a lock and handed out as shared pointers, so a thread that
// uses one keeps it alive even when a disconnect drops it meanwhile; closing a handle first
// cancels its reads, which completes a read outstanding on another thread.

#include "platform/hid/HidBackend.h"
#include "upgrade/core/OwedReplies.h"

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
    // Replies that exchanges of this connection gave up on and that may still come.
    OwedReplies owedReplies;

    std::string devicePath() const;
    void setDevicePath(const std::string& path);

    std::shared_ptr<platform::HidHandle> readHandle() const;
    std::shared_ptr<platform::HidHandle> writeHandle() const;
    bool writeHandleValid() const { return writeHandle() != nullptr; }

    // The handles of one connection, taken together.
    struct Handles {
        std::shared_ptr<platform::HidHandle> read;
        std::shared_ptr<platform::HidHandle> write;
        uint64_t generation = 0;
    };
    Handles handles() const;

    // What the link is connected to: the connection's generation, the device path and what
    // identifies that one plug-in of the device (the interface path of the enumeration,
    // which holds the kernel's HID device number; a node path such as /dev/hidraw3 is
    // given to the next device once this one is gone).
    struct Connection {
        uint64_t generation = 0;
        std::string devicePath;
        std::string identity;
    };
    Connection connection() const;

    // Installs newly opened handles of the device at devicePath(), identified by `identity`:
    // a new connection (generation() goes up), connected = 1 and no reply owed.
    void connect(std::shared_ptr<platform::HidHandle> read, std::shared_ptr<platform::HidHandle> write,
                 const std::string& identity);
    // Cancels reads on both handles and drops them (marks them invalid); connected = 0.
    void closeHandles();
    // closeHandles() when the link still holds connection `generation`; false (nothing
    // changed) when a newer connection has been made since.
    bool closeHandlesOf(uint64_t generation);
    // The device of connection `generation` is gone: connected = 0 and the reads on its
    // handle are cancelled, so that nothing waits for it; the handles stay until closed.
    // False (nothing changed) when that connection is no longer the current one or was
    // already marked lost. Any thread.
    bool markLost(uint64_t generation);
    // Cancels reads on the current read handle but keeps it. Any thread.
    void cancelReads();

    // The device of the current connection is about to leave the bus because the upgrade
    // told it to (the restart into its loader): its removal is no disconnect to show. A
    // connection made to the same plug-in of the device before it has left (a rescan that
    // came before the restart) is expected to leave as well.
    void expectDeparture();
    bool departureExpected(uint64_t generation) const;

    // Goes up with every connect(): a notice about an earlier connection can tell that it
    // is stale.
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
    // workers stop; returns the read handle to use with its generation, a null handle when
    // stopping. The caller then owns the monitor read until endMonitorRead().
    Handles beginMonitorRead();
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
    std::string identity_;
    uint64_t generation_ = 0;
    uint64_t expectedDeparture_ = 0;  // a generation; 0: none (generations start at 1)
    int pauses_ = 0;
    bool monitorReading_ = false;
    bool writeCompleted_ = false;
    bool stopWorkers_ = false;
};

}  // namespace flashlane

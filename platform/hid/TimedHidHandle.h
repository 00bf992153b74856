#pragma once
// The HidHandle of every backend: time limits around a device's blocking calls. A hidraw write
// can block in the kernel for seconds and cannot be called back, so writes run on the handle's
// own writer thread and the caller waits at most its limit. The device sees one call at a time:
// while a write is in progress, reads and discards return at once instead of reaching it. A write
// that outlived its limit is settled on the writer thread before the handle takes anything else:
// when it ends, its reply is waited for and dropped there.

#include "platform/hid/BlockingHidDevice.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/WriterThreads.h"

#include <chrono>
#include <memory>
#include <thread>

namespace platform {

// How long after a timed-out write has finally reached the device its reply is waited for (and
// dropped) before the handle takes the next command: as long as a transaction waits for a reply.
constexpr std::chrono::milliseconds kLateReplyWindow{500};

class TimedHidHandle : public HidHandle {
public:
    // `device` may be null: a handle that only proves the interface exists and does no I/O.
    // `lingering`, when given, takes the writer thread of a handle closed during a stuck write
    // (its backend joins it before it goes); without it such a thread is left to end alone.
    explicit TimedHidHandle(std::unique_ptr<BlockingHidDevice> device,
                            std::shared_ptr<WriterThreads> lingering = nullptr);
    // Closes the device at once, or, while a write is stuck in the kernel, leaves it to the
    // writer thread to close when the write returns (the caller does not wait for that).
    ~TimedHidHandle() override;

    std::optional<int> inputReportLength() const override;
    IoStatus write(std::span<const uint8_t> report, std::chrono::milliseconds limit) override;
    int read(std::span<uint8_t> buffer, std::chrono::milliseconds limit) override;
    bool discardPendingInput() override;
    void cancelRead() override;
    bool setListener(std::shared_ptr<HidHandleListener> listener) override;

    struct State;  // lives until both the handle and its writer thread are done with it

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<WriterThreads> lingering_;
    std::thread writer_;  // started by the first write
};

}  // namespace platform

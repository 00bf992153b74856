#include "platform/hid/TimedHidHandle.h"

#include "platform/Trace.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

using Clock = std::chrono::steady_clock;

namespace {
constexpr int kReadSliceMs = 50;        // how often a waiting read looks for cancellation
constexpr size_t kDiscardBuffer = 1024;  // longer reports are dropped all the same
}  // namespace

struct TimedHidHandle::State {
    std::unique_ptr<BlockingHidDevice> device;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<uint8_t> pending;  // the report the writer thread is to send
    bool hasWork = false;
    // A write is queued or in the device, or a write that timed out is settling (its reply is
    // being waited for on the writer thread): nothing else may reach the device.
    bool writing = false;
    bool settling = false;  // the write that timed out has ended; its reply is still to be dropped
    // A read or discard is in the device. Taken by one caller at a time; the others wait for
    // it (readers) or for its slice to end (the writer).
    bool reading = false;
    bool callerGaveUp = false;  // the caller of the current write has stopped waiting for it
    bool tellingTimeOut = false;  // the caller is telling the listener; later news waits for it
    bool stop = false;          // the handle is gone
    unsigned long finished = 0;  // counts finished writes
    int lastResult = 0;
    std::string lastError;
    std::atomic<bool> cancelled{false};
    std::shared_ptr<HidHandleListener> listener;

    void writerLoop();
    void settleLateWrite(HidHandleListener* listener);
    bool stopped() {
        std::lock_guard lock(mutex);
        return stop;
    }
    // Waits (with `lock` held) until the device is free for a read or discard, and takes it;
    // takes nothing when a write is in progress, the handle is cancelled or `deadline` passed
    // while another read had the device.
    enum class Turn { Taken, Busy, Cancelled, Late };
    Turn takeForReading(std::unique_lock<std::mutex>& lock, std::optional<Clock::time_point> deadline) {
        for (;;) {
            if (cancelled) return Turn::Cancelled;
            if (writing) return Turn::Busy;
            if (!reading) {
                reading = true;
                return Turn::Taken;
            }
            if (!deadline)
                changed.wait(lock);
            else if (changed.wait_until(lock, *deadline) == std::cv_status::timeout && reading && !writing &&
                     !cancelled)
                return Turn::Late;
        }
    }
    void releaseReading() {
        std::lock_guard lock(mutex);
        reading = false;
        changed.notify_all();
    }
};

// Runs on the writer thread after a write that had timed out has reached the device, while the
// handle still refuses everything else: the reply to that write goes now, before any later
// command is sent, so that no read ever takes it for the reply to its own command. The reply is
// waited for at most as long as a transaction waits for one, counted from the moment the write
// ended; the next command may go out when it has been dropped or when that time is up.
void TimedHidHandle::State::settleLateWrite(HidHandleListener* listener) {
    const auto ended = Clock::now();
    const auto until = ended + kLateReplyWindow;
    uint8_t scratch[kDiscardBuffer];
    // What is already waiting came while the write was held up; no later command can claim it.
    // The reply may be among it, but that cannot be told, so one more report is waited for.
    int early = 0;
    int got;
    while ((got = device->read(scratch, 0)) > 0) {
        ++early;
        if (listener) listener->inputDropped(std::span(scratch, static_cast<size_t>(got)));
    }
    if (early > 0)
        Trace("dropped %d input report(s) that came while the write that timed out was held up\n", early);
    bool readable = got == 0;
    while (!cancelled && !stopped()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) break;
        const int slice = static_cast<int>(std::min<long long>(left, kReadSliceMs));
        if (readable) {
            got = device->read(scratch, slice);
            if (got > 0) {
                if (listener) listener->inputDropped(std::span(scratch, static_cast<size_t>(got)));
                Trace("dropped the reply to the write that had timed out, %lld ms after that write ended\n",
                      static_cast<long long>(
                          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ended).count()));
                return;
            }
            readable = got == 0;
        } else {
            // This handle cannot read (write-only, or the device failed): the reply, if it goes
            // to another handle of the device, is left to that handle's discard; the time limit
            // still passes before the next command goes out.
            std::unique_lock lock(mutex);
            changed.wait_for(lock, std::chrono::milliseconds(slice), [&] { return stop; });
        }
    }
    if (cancelled || stopped()) return;
    if (readable)
        Trace("no reply to the write that had timed out within %lld ms of its end; the next command may go out\n",
              static_cast<long long>(kLateReplyWindow.count()));
    else
        Trace("%lld ms have passed since the write that timed out ended (its reply cannot be read on this "
              "handle); the next command may go out\n",
              static_cast<long long>(kLateReplyWindow.count()));
}

void TimedHidHandle::State::writerLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return (hasWork && !reading) || stop; });
        if (stop) return;  // a report still waiting for a read to end never started: dropped
        const std::vector<uint8_t> report = std::move(pending);
        hasWork = false;
        lock.unlock();
        const int result = device->write(report);
        const std::string error = result < 0 ? device->lastError() : std::string();
        lock.lock();
        // The caller that gave up tells of it first; what became of the write comes after.
        changed.wait(lock, [&] { return !tellingTimeOut; });
        if (callerGaveUp && !stop) {
            const std::shared_ptr<HidHandleListener> told = listener;
            lock.unlock();
            if (told) told->lateWriteEnded(report, result >= 0);
            lock.lock();
            if (result >= 0) {
                Trace("the write that timed out has reached the device; its reply will be dropped before the next "
                      "command goes out\n");
                settling = true;
                lock.unlock();
                settleLateWrite(told.get());
                lock.lock();
                settling = false;
            } else {
                Trace("the write that timed out has failed: %s\n", error.c_str());
            }
        }
        lastResult = result;
        lastError = error;
        writing = false;
        ++finished;
        changed.notify_all();
    }
}

TimedHidHandle::TimedHidHandle(std::unique_ptr<BlockingHidDevice> device, std::shared_ptr<WriterThreads> lingering)
    : state_(std::make_shared<State>()), lingering_(std::move(lingering)) {
    state_->device = std::move(device);
}

TimedHidHandle::~TimedHidHandle() {
    bool writeInFlight;
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
        writeInFlight = state_->writing;
        state_->changed.notify_all();
    }
    if (!writer_.joinable()) return;
    if (writeInFlight || writer_.get_id() == std::this_thread::get_id()) {
        // The writer closes the device when its write returns.
        if (lingering_)
            lingering_->adopt(std::move(writer_));
        else
            writer_.detach();
    } else {
        writer_.join();
    }
}

std::optional<int> TimedHidHandle::inputReportLength() const {
    if (!state_->device) return std::nullopt;
    return state_->device->inputReportLength();
}

IoStatus TimedHidHandle::write(std::span<const uint8_t> report, std::chrono::milliseconds limit) {
    State& s = *state_;
    if (!s.device) return IoStatus::Failed;
    std::unique_lock lock(s.mutex);
    if (s.writing) {
        if (s.settling)
            Trace("the write is refused: the reply to the write that timed out is still awaited\n");
        else
            Trace("the write is refused: the previous report is still on its way to the device\n");
        return IoStatus::Failed;
    }
    if (!s.reading) {
        // A device that can promise to be done within the limit is written from here.
        s.writing = true;
        lock.unlock();
        const auto direct = s.device->writeWithin(report, limit);
        const std::string error = direct && *direct < 0 ? s.device->lastError() : std::string();
        lock.lock();
        if (direct) {
            s.writing = false;
            s.changed.notify_all();
            if (*direct >= 0) return IoStatus::Ok;
            Trace("the write has failed: %s\n", error.c_str());
            return IoStatus::Failed;
        }
    }
    if (!writer_.joinable()) writer_ = std::thread([state = state_] { state->writerLoop(); });
    s.pending.assign(report.begin(), report.end());
    s.hasWork = true;
    s.writing = true;
    s.callerGaveUp = false;
    const unsigned long mine = s.finished + 1;
    s.changed.notify_all();
    if (!s.changed.wait_for(lock, limit, [&] { return s.finished >= mine; })) {
        s.callerGaveUp = true;
        if (const auto told = s.listener) {
            s.tellingTimeOut = true;
            lock.unlock();
            told->writeTimedOut(report);
            lock.lock();
            s.tellingTimeOut = false;
            s.changed.notify_all();
        }
        Trace("the write has not completed within %lld ms; the report stays on its way to the device\n",
              static_cast<long long>(limit.count()));
        return IoStatus::TimedOut;
    }
    if (s.lastResult < 0) {
        Trace("the write has failed: %s\n", s.lastError.c_str());
        return IoStatus::Failed;
    }
    return IoStatus::Ok;
}

int TimedHidHandle::read(std::span<uint8_t> buffer, std::chrono::milliseconds limit) {
    State& s = *state_;
    if (!s.device || buffer.empty()) return -1;
    const bool forever = limit.count() < 0;
    const auto deadline = Clock::now() + (forever ? std::chrono::milliseconds(0) : limit);
    for (;;) {
        {
            std::unique_lock lock(s.mutex);
            switch (s.takeForReading(lock, forever ? std::nullopt : std::optional(deadline))) {
            case State::Turn::Taken: break;
            case State::Turn::Busy: return kReadBusy;
            case State::Turn::Cancelled: return -1;
            case State::Turn::Late: return 0;  // another read had the device all this time
            }
        }
        int slice = kReadSliceMs;
        if (!forever) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            slice = static_cast<int>(std::clamp<long long>(left, 0, kReadSliceMs));
        }
        const int got = s.device->read(buffer, slice);
        s.releaseReading();
        if (got != 0) return got < 0 ? -1 : got;
        if (!forever && Clock::now() >= deadline) return 0;
    }
}

bool TimedHidHandle::discardPendingInput() {
    State& s = *state_;
    if (!s.device) return false;
    {
        // Waits for a read on another thread to end its slice, as a write does.
        std::unique_lock lock(s.mutex);
        if (s.takeForReading(lock, std::nullopt) != State::Turn::Taken) return false;
    }
    uint8_t scratch[kDiscardBuffer];
    while (s.device->read(scratch, 0) > 0) {
    }
    s.releaseReading();
    return true;
}

void TimedHidHandle::cancelRead() {
    State& s = *state_;
    {
        std::lock_guard lock(s.mutex);  // so that a reader waiting for its turn cannot miss it
        s.cancelled = true;
    }
    s.changed.notify_all();
    if (s.device) s.device->wakeReader();
}

bool TimedHidHandle::setListener(std::shared_ptr<HidHandleListener> listener) {
    std::lock_guard lock(state_->mutex);
    state_->listener = std::move(listener);
    return true;
}

}  // namespace platform

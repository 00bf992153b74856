#include "platform/hid/HidapiHandle.h"

#include <hidapi/hidapi.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {
constexpr int kReadSliceMs = 50;  // how often a waiting read looks for cancellation
}

struct HidapiHandle::Shared {
    hid_device* device = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<uint8_t> pending;  // the report the writer thread is to send
    bool hasWork = false;
    bool busy = false;  // a write is in the kernel
    bool stop = false;
    int lastResult = 0;
    unsigned long generation = 0;  // counts finished writes
    std::atomic<bool> cancelled{false};
    std::thread writer;

    void writerLoop() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return hasWork || stop; });
            if (hasWork) {
                std::vector<uint8_t> report = std::move(pending);
                hasWork = false;
                lock.unlock();
                const int result = hid_write(device, report.data(), report.size());
                lock.lock();
                lastResult = result;
                busy = false;
                ++generation;
                changed.notify_all();
                continue;
            }
            if (stop) break;
        }
        lock.unlock();
        hid_close(device);  // after the last write has returned, never during it
    }
};

HidapiHandle::HidapiHandle(hid_device* device, std::optional<InputReportCaps> caps)
    : shared_(std::make_shared<Shared>()), caps_(caps) {
    shared_->device = device;
    if (device) shared_->writer = std::thread([shared = shared_] { shared->writerLoop(); });
}

HidapiHandle::~HidapiHandle() {
    if (!shared_->device) return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        shared_->changed.notify_all();
    }
    // A write stuck in the kernel must not hold up the caller; the thread closes the device
    // when the write returns.
    shared_->writer.detach();
}

std::optional<int> HidapiHandle::inputReportLength() const {
    if (!shared_->device || !caps_) return std::nullopt;
    return caps_->inputReportLength;
}

IoStatus HidapiHandle::write(std::span<const uint8_t> report, std::chrono::milliseconds limit) {
    if (!shared_->device) return IoStatus::Failed;
    std::unique_lock lock(shared_->mutex);
    if (shared_->busy) return IoStatus::Failed;
    shared_->pending.assign(report.begin(), report.end());
    shared_->hasWork = true;
    shared_->busy = true;
    const unsigned long mine = shared_->generation + 1;
    shared_->changed.notify_all();
    if (!shared_->changed.wait_for(lock, limit, [&] { return shared_->generation >= mine; })) return IoStatus::TimedOut;
    return shared_->lastResult >= 0 ? IoStatus::Ok : IoStatus::Failed;
}

int HidapiHandle::read(std::span<uint8_t> buffer, std::chrono::milliseconds limit) {
    if (!shared_->device || buffer.empty()) return -1;
    // hidraw leaves out the report ID of a device without numbered reports; the caller
    // always gets it in byte 0.
    const bool prefixId = !caps_ || !caps_->numberedReports;
    std::span<uint8_t> target = prefixId ? buffer.subspan(1) : buffer;
    const bool forever = limit.count() < 0;
    auto remaining = limit;
    for (;;) {
        if (shared_->cancelled) return -1;
        const int slice = forever ? kReadSliceMs : static_cast<int>(std::min<long long>(remaining.count(), kReadSliceMs));
        const int got = hid_read_timeout(shared_->device, target.data(), target.size(), slice);
        if (got < 0) return -1;
        if (got > 0) {
            if (prefixId) buffer[0] = 0;
            return got + (prefixId ? 1 : 0);
        }
        if (!forever) {
            remaining -= std::chrono::milliseconds(slice);
            if (remaining.count() <= 0) return 0;
        }
    }
}

void HidapiHandle::discardPendingInput() {
    if (!shared_->device) return;
    uint8_t scratch[1024];
    while (hid_read_timeout(shared_->device, scratch, sizeof scratch, 0) > 0) {
    }
}

void HidapiHandle::cancelRead() { shared_->cancelled = true; }

}  // namespace platform

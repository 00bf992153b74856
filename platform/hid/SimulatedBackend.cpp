#include "platform/hid/SimulatedBackend.h"

#include "platform/NoTimerSlack.h"
#include "platform/hid/TimedHidHandle.h"

#include <algorithm>
#include <condition_variable>
#include <deque>

namespace platform {

using Clock = std::chrono::steady_clock;

namespace {

// Unread input reports kept per open handle; later ones are dropped until it reads, as a
// hidraw node does for each open file (HIDRAW_BUFFER_SIZE). A handle that is never read
// (the write handle of a pair) does not grow without end.
constexpr size_t kQueuedReportsMax = 64;

// How much of a reader's late wake-up its device makes good on its own clock, at most. A
// reply comes when the link says, as a hardware interrupt does; the reader sleeps until then
// and the system wakes it some tens of microseconds after its time (with no timer slack),
// which a real link's interrupt would not cost. The device takes that much off the next
// time its link takes (the next report's stall or reply), so that over a conversation the
// link costs what it says and the lateness does not add up report by report. Beyond this a
// late wake-up is the machine's load, not the timer's, and stays on the clock.
constexpr auto kLatenessMadeGood = std::chrono::microseconds(250);

// The input reports waiting for one open handle (every open handle of an interface gets
// its own copy of each input report, as the kernel does).
struct InputQueue {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::pair<Clock::time_point, std::vector<uint8_t>>> reports;
    bool woken = false;  // a read is to return now
    bool gone = false;
};

}  // namespace

struct SimulatedBackend::Interface {
    HidInterfaceInfo info;
    std::shared_ptr<SimulatedDevice> device;
    bool permissionDenied = false;
    std::mutex mutex;  // guards plugged, queues and owed
    bool plugged = true;
    std::vector<std::weak_ptr<InputQueue>> queues;
    // How far this device's own clock has fallen behind: the late wake-ups of its readers,
    // not yet taken off its link's times (see kLatenessMadeGood). Each device keeps its own.
    Clock::duration owed{0};

    void owe(Clock::duration lateness) {
        std::lock_guard lock(mutex);
        owed = std::min<Clock::duration>(owed + std::min<Clock::duration>(lateness, kLatenessMadeGood), kLatenessMadeGood);
    }
    // Takes what is owed off a time of the link, at most all of it. Called with mutex held.
    Clock::duration settleLocked(Clock::duration linkTime) {
        const Clock::duration paid = std::min(owed, linkTime);
        owed -= paid;
        return paid;
    }
    Clock::duration settle(Clock::duration linkTime) {
        std::lock_guard lock(mutex);
        return settleLocked(linkTime);
    }

    void markGone() {
        std::lock_guard lock(mutex);
        plugged = false;
        for (auto& weak : queues) {
            if (auto queue = weak.lock()) {
                std::lock_guard qlock(queue->mutex);
                queue->gone = true;
                queue->arrived.notify_all();
            }
        }
    }

    // The replies come `delay` after the device took the report at `received`, on the device's
    // clock.
    void deliver(const std::vector<SimulatedDevice::Reply>& replies, Clock::time_point received) {
        std::lock_guard lock(mutex);
        if (!plugged) return;
        std::vector<Clock::time_point> due;
        for (const auto& reply : replies) due.push_back(received + reply.delay - settleLocked(reply.delay));
        for (auto& weak : queues) {
            if (auto queue = weak.lock()) {
                std::lock_guard qlock(queue->mutex);
                for (size_t i = 0; i < replies.size(); ++i)
                    if (queue->reports.size() < kQueuedReportsMax) queue->reports.emplace_back(due[i], replies[i].bytes);
                queue->arrived.notify_all();
            }
        }
    }
};

struct SimulatedBackend::Watchers {
    std::mutex mutex;
    int nextId = 1;
    std::map<int, std::function<void(const std::string&)>> callbacks;
};

// One open handle's side of an interface: the report reaches the device when the write's
// stall is over, and the device's replies queue up for every open handle.
class SimulatedDeviceIo : public BlockingHidDevice {
public:
    SimulatedDeviceIo(std::shared_ptr<SimulatedBackend::Interface> iface, HidAccess access)
        : iface_(std::move(iface)), access_(access), queue_(std::make_shared<InputQueue>()) {
        std::lock_guard lock(iface_->mutex);
        iface_->queues.push_back(queue_);
        queue_->gone = !iface_->plugged;
    }

    std::optional<int> inputReportLength() const override { return iface_->device->inputReportLength(); }

    int write(std::span<const uint8_t> report) override { return writeAfter(report, iface_->device->writeStall()); }

    std::optional<int> writeWithin(std::span<const uint8_t> report, std::chrono::milliseconds limit) override {
        const auto stall = iface_->device->writeStall();
        if (stall >= limit) return std::nullopt;
        return writeAfter(report, stall);
    }

    int read(std::span<uint8_t> buffer, int timeoutMs) override {
        if (access_ == HidAccess::Write || access_ == HidAccess::AttributesOnly) return fail("not open for reading");
        std::unique_lock lock(queue_->mutex);
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::optional<Clock::time_point> sleptUntil;  // the due time of the reply waited for
        for (;;) {
            if (queue_->gone) return fail("No such device");
            if (queue_->woken) {
                queue_->woken = false;
                return 0;
            }
            const auto now = Clock::now();
            if (!queue_->reports.empty() && queue_->reports.front().first <= now) {
                const auto due = queue_->reports.front().first;
                auto bytes = std::move(queue_->reports.front().second);
                queue_->reports.pop_front();
                // Woken after its time while waiting for it: the device's clock makes that good.
                if (sleptUntil == due) {
                    lock.unlock();
                    iface_->owe(now - due);
                    lock.lock();
                }
                const size_t n = std::min(bytes.size(), buffer.size());
                std::copy_n(bytes.begin(), n, buffer.begin());
                return static_cast<int>(n);
            }
            if (now >= deadline) return 0;
            if (!queue_->reports.empty() && queue_->reports.front().first < deadline) {
                // A reply on its way: asleep until it is due, to the microsecond.
                const auto due = queue_->reports.front().first;
                NoTimerSlack precise;
                queue_->arrived.wait_until(lock, due);
                sleptUntil = due;
            } else {
                queue_->arrived.wait_until(lock, deadline);
            }
        }
    }

    std::string lastError() override { return lastError_; }

    void wakeReader() override {
        std::lock_guard lock(queue_->mutex);
        queue_->woken = true;
        queue_->arrived.notify_all();
    }

private:
    int writeAfter(std::span<const uint8_t> report, std::chrono::milliseconds stall) {
        if (access_ == HidAccess::Read || access_ == HidAccess::AttributesOnly) return fail("not open for writing");
        // The kernel holds the report as long as the device makes it wait; unplugging ends that.
        // No timed wait for a device that takes it at once: one with a deadline already past
        // still sleeps for the timer slack (50 us), more than the whole exchange costs.
        // The device has the report when the link is done with it, however late the writing
        // thread wakes after that: its replies are timed from then, as a device's are.
        // A link delay stands for a hardware interrupt, which comes on time: the simulated
        // link's waits run with no timer slack, so that it costs what the real link does.
        Clock::time_point received = Clock::now();
        // Before the queue's lock: the interface's lock comes first wherever both are taken.
        const Clock::duration madeGood = stall > Clock::duration::zero() ? iface_->settle(stall) : Clock::duration::zero();
        {
            std::unique_lock lock(queue_->mutex);
            if (stall > Clock::duration::zero()) {
                NoTimerSlack precise;
                received += stall - madeGood;
                queue_->arrived.wait_until(lock, received, [&] { return queue_->gone; });
            }
            if (queue_->gone) return fail("No such device");
        }
        iface_->deliver(iface_->device->onOutputReport(report), received);
        return static_cast<int>(report.size());
    }

    int fail(const char* why) {
        lastError_ = why;
        return -1;
    }

    std::shared_ptr<SimulatedBackend::Interface> iface_;
    HidAccess access_;
    std::shared_ptr<InputQueue> queue_;
    std::string lastError_;  // only ever touched by the call in progress
};

SimulatedBackend::SimulatedBackend() : watchers_(std::make_shared<Watchers>()) {}

SimulatedBackend::~SimulatedBackend() = default;

std::string SimulatedBackend::plug(HidInterfaceInfo info, std::shared_ptr<SimulatedDevice> device,
                                   bool permissionDenied) {
    auto iface = std::make_shared<Interface>();
    std::lock_guard lock(mutex_);
    if (info.path.empty()) info.path = "/dev/hidraw" + std::to_string(nextNode_++);
    if (info.interfacePath.empty()) info.interfacePath = info.path;
    iface->info = std::move(info);
    iface->device = std::move(device);
    iface->permissionDenied = permissionDenied;
    interfaces_.push_back(iface);
    return iface->info.path;
}

void SimulatedBackend::unplug(const std::string& path) {
    std::shared_ptr<Interface> removed;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(interfaces_.begin(), interfaces_.end(),
                               [&](const auto& iface) { return iface->info.path == path; });
        if (it == interfaces_.end()) return;
        removed = *it;
        interfaces_.erase(it);
    }
    removed->markGone();
    std::vector<std::function<void(const std::string&)>> callbacks;
    {
        std::lock_guard lock(watchers_->mutex);
        for (auto& [id, callback] : watchers_->callbacks) callbacks.push_back(callback);
    }
    for (auto& callback : callbacks) callback(path);
}

bool SimulatedBackend::isPlugged(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return std::any_of(interfaces_.begin(), interfaces_.end(),
                       [&](const auto& iface) { return iface->info.path == path; });
}

void SimulatedBackend::setEnumerationFails(bool fails) {
    std::lock_guard lock(mutex_);
    enumerationFails_ = fails;
}

std::optional<std::vector<HidInterfaceInfo>> SimulatedBackend::enumerate() {
    std::lock_guard lock(mutex_);
    if (enumerationFails_) return std::nullopt;
    std::vector<HidInterfaceInfo> infos;
    for (const auto& iface : interfaces_) infos.push_back(iface->info);
    return infos;
}

OpenResult SimulatedBackend::open(const std::string& path, HidAccess access) {
    std::shared_ptr<Interface> iface;
    {
        std::lock_guard lock(mutex_);
        for (const auto& candidate : interfaces_)
            if (candidate->info.path == path) iface = candidate;
    }
    OpenResult result;
    if (!iface) {
        result.error = OpenError::NotFound;
        result.message = "No such device";
        return result;
    }
    if (iface->permissionDenied && access != HidAccess::AttributesOnly) {
        result.error = OpenError::PermissionDenied;
        result.message = "Permission denied";
        return result;
    }
    result.handle = std::make_unique<TimedHidHandle>(std::make_unique<SimulatedDeviceIo>(iface, access));
    return result;
}

namespace {
class WatchSubscription : public HidBackend::Subscription {
public:
    WatchSubscription(std::shared_ptr<SimulatedBackend::Watchers> watchers, int id) : watchers_(std::move(watchers)), id_(id) {}
    ~WatchSubscription() override;

private:
    std::shared_ptr<SimulatedBackend::Watchers> watchers_;
    int id_;
};
}  // namespace


std::unique_ptr<HidBackend::Subscription> SimulatedBackend::watchRemovals(
    std::function<void(const std::string& path)> onRemoved) {
    std::lock_guard lock(watchers_->mutex);
    const int id = watchers_->nextId++;
    watchers_->callbacks[id] = std::move(onRemoved);
    return std::make_unique<WatchSubscription>(watchers_, id);
}

WatchSubscription::~WatchSubscription() {
    std::lock_guard lock(watchers_->mutex);
    watchers_->callbacks.erase(id_);
}

}  // namespace platform

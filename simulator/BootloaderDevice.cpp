/*
 * Each output report passes, mostly under mutex_, through an envelope check, the frame observer,
 * the configured faults and then the step machine in answer(), which moves the stages and builds
 * the replies. The enter command hands over to a restart thread that unplugs the device and later
 * plugs it back as its loader. Backend plug and unplug calls and the observer run with mutex_
 * released. Where both locks are needed, mutex_ is taken before the Restarter's, never after it. A
 * restart works only on a device owned by a shared_ptr, because the thread finds it through a weak
 * pointer.
 */
#include "simulator/BootloaderDevice.h"

#include "devicelink/ReportEnvelope.h"
#include "simulator/SimulatedHid.h"

#include <algorithm>
#include <condition_variable>
#include <optional>
#include <thread>

namespace sim {

using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kCommandOffset = 17;
constexpr size_t kDataOffset = 18;
constexpr size_t kCommandLengthField = 532;

bool IsBlockCommand(uint8_t command) { return command == 0x11 || command == 0x41; }

}  // namespace

// The restart after the enter command runs on a thread of its own, which owns this state
// and reaches the device only through a weak pointer, so the device may go at any time.
struct BootloaderDevice::Restarter {
    // Guards due, stopping and the starting of the thread.
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<Clock::time_point> due;
    bool stopping = false;
    std::thread thread;

    // Sleeps until `until`; false when asked to stop meanwhile.
    bool sleepUntil(std::unique_lock<std::mutex>& lock, Clock::time_point until) {
        // A newly scheduled restart notifies this wait too; the predicate sends it back to sleep
        // unless stopping is set.
        wake.wait_until(lock, until, [&] { return stopping; });
        return !stopping;
    }
};

std::shared_ptr<BootloaderDevice> BootloaderDevice::Plug(const std::shared_ptr<platform::SimulatedBackend>& backend,
                                                         const BootloaderSetup& setup, uint32_t instance) {
    auto device = std::make_shared<BootloaderDevice>(setup);
    platform::HidInterfaceInfo info;
    // A converter already running its loader enumerates as its loader does.
    info.vendorId = setup.iapMode ? setup.loaderVendorId : setup.vendorId;
    info.productId = setup.iapMode ? setup.loaderProductId : setup.productId;
    info.versionNumber = 0x0200;
    info.usbPort = setup.usbPort;
    info.interfacePath = SimulatedHid::InterfacePath(info.vendorId, info.productId, instance);  // a hidraw node
    // The final path is known only once the backend returns it, and unplugNow() later hands back
    // this same string.
    const std::string path = backend->plug(info, device, setup.permissionDenied);
    std::lock_guard lock(device->mutex_);
    device->backend_ = backend;
    device->path_ = path;
    device->instance_ = instance;
    return device;
}

std::shared_ptr<BootloaderDevice> BootloaderDevice::Embed(const std::shared_ptr<platform::SimulatedBackend>& backend,
                                                          const BootloaderSetup& setup, const std::string& path,
                                                          uint32_t instance) {
    auto device = std::make_shared<BootloaderDevice>(setup);
    std::lock_guard lock(device->mutex_);
    device->backend_ = backend;
    device->path_ = path;
    device->instance_ = instance;
    return device;
}

BootloaderDevice::BootloaderDevice(const BootloaderSetup& setup)
    : setup_(setup), iapMode_(setup.iapMode), restarter_(std::make_shared<Restarter>()) {}

BootloaderDevice::~BootloaderDevice() {
    {
        std::lock_guard lock(restarter_->mutex);
        restarter_->stopping = true;
        restarter_->wake.notify_all();
    }
    // The mutex is released before the join, since the woken thread needs it to see stopping and
    // return.
    if (restarter_->thread.joinable()) {
        if (restarter_->thread.get_id() == std::this_thread::get_id())
            restarter_->thread.detach();  // the restart thread let go of the last reference
        else
            restarter_->thread.join();
    }
}

std::optional<int> BootloaderDevice::inputReportLength() const {
    std::lock_guard lock(mutex_);
    return setup_.inputReportLength;
}

std::chrono::milliseconds BootloaderDevice::writeStall() const {
    std::lock_guard lock(mutex_);
    return setup_.writeStall + setup_.link.writeStall;
}

std::vector<platform::SimulatedDevice::Reply> BootloaderDevice::onOutputReport(std::span<const uint8_t> report) {
    std::unique_lock lock(mutex_);
    ++received_;
    if (!envelope::IsWellFormed(report.data(), report.size())) {
        ++rejected_;
        return {};
    }
    const uint8_t command = report[kCommandOffset];
    const size_t length = report[envelope::kLengthOffset] | (report[envelope::kLengthOffset + 1] << 8);
    // Only block commands may carry another length. The data is the length less 20, so 532 means
    // 512 bytes.
    if (!IsBlockCommand(command) && length != kCommandLengthField) {
        ++rejected_;
        return {};
    }
    // The block number is stored low byte first: bytes 03 01 make 0x0103, which is 259.
    const int block = report[8] | (report[9] << 8);
    if (observer_) {
        // The observer is copied and called unlocked, so it can use the device's own methods.
        // Faults it sets here already apply to this very frame, because the loop below reads them
        // after relocking.
        auto observer = observer_;
        lock.unlock();
        observer(command);
        lock.lock();
    }
    for (const auto& fault : setup_.faults) {
        // The first matching fault decides. A block number in a fault counts only for block
        // commands; for others it is ignored. A faulted frame never reaches answer(), so no stage
        // moves: after a lost reply to block 3, block 3 is still the one expected.
        if (fault.command != command || (fault.block >= 0 && IsBlockCommand(command) && fault.block != block)) continue;
        switch (fault.kind) {
        case BootFaultKind::NoReply:
            return {};
        case BootFaultKind::WrongMagic: {
            if (setup_.silent) return {};
            Reply reply = replyWith(0xA5, 0x6D, command);
            return {reply};
        }
        case BootFaultKind::Unplug:
            // unplugNow() takes mutex_ itself and would deadlock if it were still held. The return
            // that follows also keeps the loop from touching the fault list unlocked.
            lock.unlock();
            unplugNow();
            return {};
        }
    }
    // This runs for a silent device too, so its stages advance, images are stored and a restart is
    // still scheduled.
    auto replies = answer(report.data(), length - 20);
    if (setup_.silent) return {};  // taken as ever, answered never
    return replies;
}

BootloaderDevice::Reply BootloaderDevice::replyWith(uint8_t byte1, uint8_t byte2, uint8_t command) const {
    Reply reply;
    // At least four bytes, so that indexes 1 to 3 exist even when a smaller length is configured.
    // Byte 0 and the rest stay zero.
    reply.bytes.assign(static_cast<size_t>(std::max(setup_.inputReportLength, 4)), 0);
    reply.bytes[1] = byte1;
    reply.bytes[2] = byte2;
    reply.bytes[3] = command;
    reply.delay = setup_.replyDelay + setup_.link.replyDelay;
    return reply;
}

// Called with mutex_ held; the frame is well formed.
std::vector<platform::SimulatedDevice::Reply> BootloaderDevice::answer(const uint8_t* frame, size_t dataLength) {
    const uint8_t command = frame[kCommandOffset];
    const int block = frame[8] | (frame[9] << 8);
    const uint8_t* data = frame + kDataOffset;
    auto ack = [&] { return std::vector<Reply>{replyWith(0xA5, 0x6C, command)}; };
    // A step out of order counts as rejected and gets no reply, but leaves the stage alone, so the
    // sequence can go on with the right frame.
    auto outOfSequence = [&] {
        ++rejected_;
        return std::vector<Reply>{};
    };
    switch (command) {
    case 0x15:
        return {iapMode_ ? replyWith(0xFF, setup_.loaderVersion, 0) : replyWith(setup_.mcuVersion, 0, 0)};
    case 0x46:
        return {replyWith(setup_.fpgaVersion, 0, 0)};

    case 0x02: {
        auto reply = ack();
        mcuStage_ = 0;
        fpgaStage_ = 0;
        scheduleRestart();
        return reply;
    }
    case 0x10: {
        if (!iapMode_) return outOfSequence();  // only the loader takes an image
        // A start is taken at any MCU stage and drops what was gathered before. nextBlock_ and
        // incoming_ also serve the FPGA sequence, which resets them at 0x40.
        mcuStage_ = 1;
        nextBlock_ = 1;
        incoming_.clear();
        auto reply = ack();
        reply[0].delay += setup_.eraseDelay;
        return reply;
    }
    case 0x11:
        // Blocks must come in exact order, counted from 1 here and from 0 for the FPGA. Once block
        // 1 is acknowledged, 2 is expected, and sending 1 again is rejected.
        if (mcuStage_ != 1 || block != nextBlock_) return outOfSequence();
        incoming_.insert(incoming_.end(), data, data + dataLength);
        ++nextBlock_;
        return ack();
    case 0x13:
        if (mcuStage_ != 1) return outOfSequence();
        mcuStage_ = 2;
        return ack();
    case 0x14:
        if (mcuStage_ != 2) return outOfSequence();
        mcuStage_ = 0;
        images_.push_back({true, std::move(incoming_)});
        // A moved-from vector is valid but its contents are unspecified, so it is emptied
        // explicitly.
        incoming_.clear();
        return ack();

    case 0x42:
        // Unlike the MCU start, this one is accepted in either mode and at any FPGA stage.
        fpgaStage_ = 1;
        return ack();
    case 0x45:
        if (fpgaStage_ != 1) return outOfSequence();
        fpgaStage_ = 2;
        return ack();
    case 0x40: {
        if (fpgaStage_ != 2) return outOfSequence();
        fpgaStage_ = 3;
        nextBlock_ = 0;
        incoming_.clear();
        auto reply = ack();
        reply[0].delay += setup_.eraseDelay;
        return reply;
    }
    case 0x41:
        if (fpgaStage_ != 3 || block != nextBlock_) return outOfSequence();
        incoming_.insert(incoming_.end(), data, data + dataLength);
        ++nextBlock_;
        return ack();
    case 0x43:
        if (fpgaStage_ != 3) return outOfSequence();
        fpgaStage_ = 0;
        images_.push_back({false, std::move(incoming_)});
        incoming_.clear();
        return ack();
    default:
        return outOfSequence();
    }
}

void BootloaderDevice::scheduleRestart() {
    auto state = restarter_;
    std::lock_guard lock(state->mutex);
    state->due = Clock::now() + setup_.restartDelay;
    state->wake.notify_all();
    // One thread serves every restart; a later enter command only sets a new due time.
    if (state->thread.joinable()) return;
    std::weak_ptr<BootloaderDevice> weak = weak_from_this();
    // Copied because the thread may outlive the device and must not read setup_ through it.
    const auto delay = setup_.restartDelay;
    const bool comesBack = setup_.comesBack;
    state->thread = std::thread([state, weak, delay, comesBack] {
        std::unique_lock lock(state->mutex);
        for (;;) {
            state->wake.wait(lock, [&] { return state->stopping || state->due.has_value(); });
            // The due time is passed by value, so an enter command repeated during this sleep does
            // not postpone the departure, and the reset below discards it.
            if (state->stopping || !state->sleepUntil(lock, *state->due)) return;
            state->due.reset();
            lock.unlock();
            // The Restarter's lock is released first because leaveBus() takes mutex_, and because
            // this pointer may be the last one: the destructor then runs on this thread and locks
            // the Restarter itself.
            if (auto device = weak.lock()) device->leaveBus();
            lock.lock();
            if (!comesBack) continue;
            // The same delay runs again from the departure: with 300 ms, the device leaves after
            // about 300 ms and is back after about 600.
            if (!state->sleepUntil(lock, Clock::now() + delay)) return;
            lock.unlock();
            if (auto device = weak.lock()) device->rejoinBus();
            lock.lock();
        }
    });
}

void BootloaderDevice::leaveBus() { unplugNow(); }

void BootloaderDevice::rejoinBus() {
    std::shared_ptr<platform::SimulatedBackend> backend;
    platform::HidInterfaceInfo info;
    bool denied;
    {
        std::lock_guard lock(mutex_);
        backend = backend_.lock();
        if (!backend) return;
        // Nothing resets this, so after one restart the device stays in its loader, and further
        // restarts bring the loader back again.
        iapMode_ = true;
        mcuStage_ = 0;
        fpgaStage_ = 0;
        incoming_.clear();
        // Each restart moves the instance on, giving the interface path a different input: 2
        // becomes 0x102, then 0x202.
        instance_ += 0x100;
        info.vendorId = setup_.loaderVendorId;
        info.productId = setup_.loaderProductId;
        info.versionNumber = 0x0200;
        info.usbPort = setup_.backPort.value_or(setup_.usbPort);  // a new node, on the same port as a rule
        info.interfacePath = SimulatedHid::InterfacePath(info.vendorId, info.productId, instance_);  // a new hidraw node
        denied = setup_.permissionDenied;
    }
    const std::string path = backend->plug(info, shared_from_this(), denied);
    std::lock_guard lock(mutex_);
    path_ = path;
    ++restarts_;
}

std::string BootloaderDevice::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

bool BootloaderDevice::iapMode() const {
    std::lock_guard lock(mutex_);
    return iapMode_;
}

int BootloaderDevice::restarts() const {
    std::lock_guard lock(mutex_);
    return restarts_;
}

std::vector<ReceivedImage> BootloaderDevice::images() const {
    std::lock_guard lock(mutex_);
    return images_;
}

int BootloaderDevice::framesReceived() const {
    std::lock_guard lock(mutex_);
    return received_;
}

int BootloaderDevice::framesRejected() const {
    std::lock_guard lock(mutex_);
    return rejected_;
}

void BootloaderDevice::setFaults(std::vector<BootFault> faults) {
    std::lock_guard lock(mutex_);
    setup_.faults = std::move(faults);
}

void BootloaderDevice::setReplyDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    setup_.replyDelay = delay;
}

void BootloaderDevice::setSilent(bool silent) {
    std::lock_guard lock(mutex_);
    setup_.silent = silent;
}

void BootloaderDevice::setFrameObserver(std::function<void(uint8_t command)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void BootloaderDevice::unplugNow() {
    std::shared_ptr<platform::SimulatedBackend> backend;
    std::string path;
    {
        std::lock_guard lock(mutex_);
        backend = backend_.lock();
        // Both are copied under the lock and used after it; when the backend has already gone,
        // nothing is left to unplug.
        path = path_;
    }
    if (backend) backend->unplug(path);
}

}  // namespace sim

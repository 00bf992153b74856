/*
 * Guards the current connection with one mutex and announces changes through one condition
 * variable. connect() installs a pair of handles under a new generation number, and later calls
 * pass that number back so that news of an old connection cannot harm a newer one. The monitor and
 * the exchanges share the input through a pause count and a reading flag, while the write watcher
 * waits on a completion flag.
 */
#include "upgrade/core/UpgradeLink.h"

namespace flashlane {

std::string UpgradeLink::devicePath() const {
    std::lock_guard lock(mutex_);
    return devicePath_;
}

void UpgradeLink::setDevicePath(const std::string& path) {
    std::lock_guard lock(mutex_);
    devicePath_ = path;
}

std::shared_ptr<platform::HidHandle> UpgradeLink::readHandle() const {
    std::lock_guard lock(mutex_);
    return readHandle_;
}

std::shared_ptr<platform::HidHandle> UpgradeLink::writeHandle() const {
    std::lock_guard lock(mutex_);
    return writeHandle_;
}

UpgradeLink::Handles UpgradeLink::handles() const {
    std::lock_guard lock(mutex_);
    // Taken under one lock, so both handles and the number belong to the same connection; separate
    // getters could straddle a reconnect.
    return {readHandle_, writeHandle_, generation_};
}

UpgradeLink::Connection UpgradeLink::connection() const {
    std::lock_guard lock(mutex_);
    return {generation_, devicePath_, identity_};
}

void UpgradeLink::connect(std::shared_ptr<platform::HidHandle> read, std::shared_ptr<platform::HidHandle> write,
                          const std::string& identity) {
    std::lock_guard lock(mutex_);
    // The device told to restart, opened again before it has gone: it still goes.
    const bool stillLeaving =
        expectedDeparture_ != 0 && expectedDeparture_ == generation_ && !identity.empty() && identity == identity_;
    // The comparison above needs the old identity and generation, so it must stay ahead of these
    // assignments.
    readHandle_ = std::move(read);
    writeHandle_ = std::move(write);
    identity_ = identity;
    writeStuck.store(false);
    owedReplies.clear();
    ++generation_;
    // Carries the expectation over: if connection 3 was due to leave and the same identity is
    // opened again as connection 4, the removal of 4 is expected too.
    if (stillLeaving) expectedDeparture_ = generation_;
    connected.store(1);
    changed_.notify_all();
}

namespace {
// The handles close when their last user lets go; a read outstanding on another thread
// ends now.
void CancelReads(const std::shared_ptr<platform::HidHandle>& read, const std::shared_ptr<platform::HidHandle>& write) {
    if (read) read->cancelRead();
    if (write) write->cancelRead();
}
}  // namespace

void UpgradeLink::closeHandles() {
    std::shared_ptr<platform::HidHandle> read, write;
    {
        std::lock_guard lock(mutex_);
        // The handles move into locals, so cancelling, and closing if these were the last
        // references, happens after the mutex is released.
        read = std::move(readHandle_);
        write = std::move(writeHandle_);
        readHandle_.reset();
        writeHandle_.reset();
        connected.store(0);
        changed_.notify_all();
    }
    CancelReads(read, write);
}

bool UpgradeLink::closeHandlesOf(uint64_t generation) {
    std::shared_ptr<platform::HidHandle> read, write;
    {
        std::lock_guard lock(mutex_);
        // Checked under the same lock that drops the handles, so no connect() can slip in between
        // and lose its new handles.
        if (generation_ != generation) return false;
        read = std::move(readHandle_);
        write = std::move(writeHandle_);
        readHandle_.reset();
        writeHandle_.reset();
        connected.store(0);
        changed_.notify_all();
    }
    CancelReads(read, write);
    return true;
}

bool UpgradeLink::markLost(uint64_t generation) {
    std::shared_ptr<platform::HidHandle> read;
    {
        std::lock_guard lock(mutex_);
        // When several threads notice the same loss, the first one clears connected and gets true;
        // the others get false, so the loss is acted on once.
        if (generation_ != generation || connected.load() != 1) return false;
        connected.store(0);
        read = readHandle_;
        changed_.notify_all();
    }
    if (read) read->cancelRead();  // a step waiting for a reply gives up now
    return true;
}

void UpgradeLink::cancelReads() {
    auto read = readHandle();
    if (read) read->cancelRead();
}

void UpgradeLink::expectDeparture() {
    std::lock_guard lock(mutex_);
    // Before the first connect() the generation is 0, so this records no expectation.
    expectedDeparture_ = generation_;
}

bool UpgradeLink::departureExpected(uint64_t generation) const {
    std::lock_guard lock(mutex_);
    return generation != 0 && expectedDeparture_ == generation;
}

uint64_t UpgradeLink::generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

void UpgradeLink::signalReadEvent() {
    std::lock_guard lock(mutex_);
    // Sets no flag: a woken thread tests its own condition again and goes back to waiting if
    // nothing has changed.
    changed_.notify_all();
}

void UpgradeLink::signalWriteCompleted() {
    std::lock_guard lock(mutex_);
    // The flag remembers a completion signalled while nobody waits. Two signals before the watcher
    // wakes merge into one.
    writeCompleted_ = true;
    changed_.notify_all();
}

UpgradeLink::MonitorPause::MonitorPause(UpgradeLink& link) : link_(link) {
    std::unique_lock lock(link_.mutex_);
    // Counted before the wait, so the monitor cannot begin another read once the current one ends.
    // A count rather than a flag lets pauses overlap: the monitor resumes when the last is gone.
    // Creating one between beginMonitorRead() and endMonitorRead() on the monitor's own thread
    // would wait forever.
    ++link_.pauses_;
    link_.changed_.wait(lock, [&] { return !link_.monitorReading_; });
}

UpgradeLink::MonitorPause::~MonitorPause() {
    std::lock_guard lock(link_.mutex_);
    --link_.pauses_;
    link_.changed_.notify_all();
}

UpgradeLink::Handles UpgradeLink::beginMonitorRead() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
        return stopWorkers_ || (connected.load() == 1 && readHandle_ && pauses_ == 0);
    });
    if (stopWorkers_) return {};
    // Set under the lock that saw no pause, so a new MonitorPause either blocks this read or waits
    // for it.
    monitorReading_ = true;
    return {readHandle_, writeHandle_, generation_};
}

void UpgradeLink::endMonitorRead() {
    std::lock_guard lock(mutex_);
    monitorReading_ = false;
    changed_.notify_all();
}

bool UpgradeLink::waitWriteCompleted() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopWorkers_ || writeCompleted_; });
    // A stop request wins over a pending completion, which stays set for the next wait.
    if (stopWorkers_) return false;
    writeCompleted_ = false;
    return true;
}

void UpgradeLink::requestWorkersStop() {
    std::lock_guard lock(mutex_);
    stopWorkers_ = true;
    changed_.notify_all();
}

void UpgradeLink::resetWorkersStop() {
    std::lock_guard lock(mutex_);
    // Needs no notification, since clearing the request cannot satisfy a wait.
    stopWorkers_ = false;
}

}  // namespace flashlane

#include "simulator/ConverterDevice.h"

#include "devicelink/CommandFrame.h"
#include "devicelink/ReportEnvelope.h"
#include "converters/models/ModelTable.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {
NameFieldLayout NameField(uint16_t model) {
    // A model missing from the table gets a field that starts past the reply and holds nothing:
    // writeNameField then writes nothing, and names are cut to empty.
    const ConverterModel* entry = FindModel(model);
    return entry ? entry->nameField : NameFieldLayout{kConverterReportLength, 0};
}

// The command bytes of the upgrade protocol; no model uses them for its settings.
bool IsUpgradeCommand(uint8_t command) {
    // These are the same bytes that BootloaderDevice::answer handles; one missing here would go
    // through the converter's own frame check instead.
    switch (command) {
    case 0x02: case 0x10: case 0x11: case 0x13: case 0x14: case 0x15:
    case 0x40: case 0x41: case 0x42: case 0x43: case 0x45: case 0x46:
        return true;
    default:
        return false;
    }
}
}  // namespace

void ConverterDevice::attach(platform::SimulatedBackend* backend, std::string path) {
    std::lock_guard lock(mutex_);
    backend_ = backend;
    path_ = std::move(path);
}

std::chrono::milliseconds ConverterDevice::writeStall() const {
    std::lock_guard lock(mutex_);
    return faults_.writeStall + link_.writeStall;
}

std::vector<platform::SimulatedDevice::Reply> ConverterDevice::onOutputReport(std::span<const uint8_t> report) {
    std::unique_lock lock(mutex_);
    ++received_;
    if (loader_ && report.size() > frame::kCommand && IsUpgradeCommand(report[frame::kCommand])) {
        auto loader = loader_;
        lock.unlock();
        return loader->onOutputReport(report);
    }
    const bool wellFormed = envelope::IsWellFormed(report.data(), report.size()) &&
                            report[envelope::kLengthOffset] == (kFrameLengthField & 0xFF) &&
                            report[envelope::kLengthOffset + 1] == (kFrameLengthField >> 8);
    if (faults_.unplugAfter >= 0 && received_ >= faults_.unplugAfter) {
        auto* backend = backend_;
        const std::string path = path_;
        lock.unlock();
        if (backend) backend->unplug(path);
        return {};
    }
    if (!wellFormed) {
        ++rejected_;
        return {};
    }
    accepted_.emplace_back(report.begin(), report.end());
    if (pcControl_) {
        apply(report.data());
        saveStateLocked();
    }
    if (faults_.silent) return {};

    Reply reply;
    reply.bytes.assign(kConverterReportLength, 0);
    reply.bytes[1] = envelope::kMagic1;
    reply.bytes[2] = faults_.wrongMagic ? 0x6D : envelope::kMagic2;
    fillReply(reply.bytes.data());
    reply.delay = faults_.replyDelay + link_.replyDelay;
    return {reply};
}

void ConverterDevice::attachLoader(std::shared_ptr<BootloaderDevice> loader) {
    bool silent;
    {
        std::lock_guard lock(mutex_);
        loader_ = loader;
        silent = faults_.silent;
    }
    if (loader) loader->setSilent(silent);
}

std::shared_ptr<BootloaderDevice> ConverterDevice::loader() const {
    std::lock_guard lock(mutex_);
    return loader_;
}

void ConverterDevice::setFaults(const ConverterFaults& faults) {
    std::shared_ptr<BootloaderDevice> loader;
    {
        std::lock_guard lock(mutex_);
        faults_ = faults;
        loader = loader_;
    }
    // A silent converter answers nothing, its loader included.
    if (loader) loader->setSilent(faults.silent);
}

void ConverterDevice::setLinkTiming(const LinkTiming& link) {
    std::lock_guard lock(mutex_);
    link_ = link;
}

void ConverterDevice::setInputFormat(uint8_t code) {
    std::lock_guard lock(mutex_);
    inputFormat_ = code;
}

void ConverterDevice::setPcControl(bool on) {
    std::lock_guard lock(mutex_);
    pcControl_ = on;
}

bool ConverterDevice::pcControl() const {
    std::lock_guard lock(mutex_);
    return pcControl_;
}

void ConverterDevice::setName(const std::string& name) {
    std::lock_guard lock(mutex_);
    name_ = name.substr(0, NameField(model()).capacity);
}

std::string ConverterDevice::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

void ConverterDevice::setFirmware(uint8_t hi, uint8_t lo) {
    std::lock_guard lock(mutex_);
    firmwareHi_ = hi;
    firmwareLo_ = lo;
}

int ConverterDevice::reportsReceived() const {
    std::lock_guard lock(mutex_);
    return received_;
}

int ConverterDevice::reportsRejected() const {
    std::lock_guard lock(mutex_);
    return rejected_;
}

std::vector<std::vector<uint8_t>> ConverterDevice::acceptedFrames() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

void ConverterDevice::unplugNow() {
    platform::SimulatedBackend* backend;
    std::string path;
    {
        std::lock_guard lock(mutex_);
        backend = backend_;
        path = path_;
    }
    if (backend) backend->unplug(path);
}

void ConverterDevice::storeName(const uint8_t* bytes, size_t available) {
    // With no zero byte, find returns the end and the length is all of available.
    const size_t length = std::find(bytes, bytes + available, 0) - bytes;
    name_.assign(reinterpret_cast<const char*>(bytes), std::min(length, NameField(model()).capacity));
}

void ConverterDevice::writeNameField(uint8_t* reply) const {
    size_t offset = NameField(model()).offset;
    if (offset >= kConverterReportLength) return;
    reply[offset++] = '#';
    for (char c : name_) {
        // At offset 250 the name ABCDEFGH puts '#' at 250 and A to E at 251 to 255, then stops;
        // ABC would end with '#' at 254.
        if (offset >= kConverterReportLength) return;
        reply[offset++] = static_cast<uint8_t>(c);
    }
    if (offset < kConverterReportLength) reply[offset] = '#';
}

}  // namespace sim

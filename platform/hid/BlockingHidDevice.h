#pragma once
// The blocking calls of one open HID device, as its library or simulator offers them. None of
// them may run while another one runs on the same device (hidapi's per-device state has no
// lock); TimedHidHandle calls them one at a time and puts the time limits around them.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

class BlockingHidDevice {
public:
    virtual ~BlockingHidDevice() = default;  // closes the device

    // Input report length from the HID capabilities, report ID included; nullopt without
    // readable capabilities. Any thread, any time.
    virtual std::optional<int> inputReportLength() const = 0;

    // Sends one output report, byte 0 being the report ID; blocks as long as the kernel holds
    // it. >= 0 sent, < 0 failed.
    virtual int write(std::span<const uint8_t> report) = 0;

    // Sends the report on the calling thread, as write() does, when the device can tell that
    // the write will be over well within `limit` (a simulated device knows how long it holds a
    // report); the caller is then spared the hand-off to a writer thread and back. nullopt,
    // having sent nothing, when it cannot tell (a hidraw write may block in the kernel for
    // seconds).
    virtual std::optional<int> writeWithin(std::span<const uint8_t> /*report*/, std::chrono::milliseconds /*limit*/) {
        return std::nullopt;
    }

    // Waits up to `timeoutMs` (0: takes only what is waiting) for one input report, byte 0
    // being the report ID. The number of bytes stored, 0 when nothing came, < 0 when the
    // device failed or is gone.
    virtual int read(std::span<uint8_t> buffer, int timeoutMs) = 0;

    // Why the last write or read failed, for the trace; called right after it.
    virtual std::string lastError() { return {}; }

    // Makes a read that blocks on another thread return soon. Any thread, any time; devices
    // that cannot be woken leave it, their reads being short.
    virtual void wakeReader() {}
};

}  // namespace platform

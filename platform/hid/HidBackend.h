#pragma once
// The HID class driver as the programs see it: enumerate the HID interfaces of the
// machine, open one, write output reports and read input reports with time limits.
// Two implementations: hidapi (what users run) and the simulated backend (tests, demo); both
// hand their devices to TimedHidHandle, which holds the time limits and the writer thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// One HID interface as enumeration reports it. Nothing here needs the interface opened.
struct HidInterfaceInfo {
    std::string path;           // what open() takes
    std::string interfacePath;  // identifying text in interface-path form
                                // ("\\?\hid#vid_0483&pid_5750#7&1a2b&0&0000#{...}")
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;  // HID release number
    std::string usbPort;  // physical USB port above the hidraw node in sysfs, e.g. "1-1.3"; empty when unknown
};

enum class HidAccess { ReadWrite, Read, Write, AttributesOnly };

enum class IoStatus {
    Ok,        // the transfer completed
    TimedOut,  // not completed within the time limit. A write goes on in the kernel and may
               // still reach the device later (a hidraw write cannot be called back); its reply,
               // should one come, is not handed to a later read
    Failed     // the handle refused the transfer (device gone, handle busy or closed)
};

// What read() returns while a write on the same handle is still in progress.
constexpr int kReadBusy = -2;

// The shortest input report the devices' protocol can use: the report ID and the envelope's
// two magic bytes. An interface whose capabilities declare less is refused when it is opened.
constexpr int kShortestUsableInputReport = 3;

// Told what becomes of a write after its caller stopped waiting for it, and of input reports
// that the handle reads and drops instead of handing them out. Called on the handle's own
// threads, in the order the events happen, never while a call of the same handle waits on it.
class HidHandleListener {
public:
    virtual ~HidHandleListener() = default;
    // The write has not completed within its limit; called before write() returns TimedOut.
    virtual void writeTimedOut(std::span<const uint8_t> report) = 0;
    // That write has ended after all: it reached the device, or it failed.
    virtual void lateWriteEnded(std::span<const uint8_t> report, bool reachedDevice) = 0;
    // An input report (byte 0 the report ID) read while the reply to a late write was dropped.
    virtual void inputDropped(std::span<const uint8_t> report) = 0;
};

// An open HID interface. One operation on the device at a time: a read or discard while a write
// on the same handle is in progress (stuck in the kernel, say) returns at once without touching
// the device; a read or discard while another one is in the device waits for its turn, and a
// write for the current read's slice to end (50 ms at most). inputReportLength() and
// cancelRead() may be called from any thread at any time.
class HidHandle {
public:
    virtual ~HidHandle() = default;

    // Input report length from the HID capabilities (report ID byte included), or
    // nullopt when the interface has no readable capabilities.
    virtual std::optional<int> inputReportLength() const = 0;

    // Writes one output report, byte 0 being the report ID. Returns within `limit` whatever
    // the device does. A write still stuck in the kernel after the limit keeps the handle
    // busy: later writes fail at once, and reads and discards return at once, until it has
    // finished and its reply has been dropped (or no reply came within 500 ms of its end), so
    // that no later command takes that reply for its own and none loses its own.
    virtual IoStatus write(std::span<const uint8_t> report, std::chrono::milliseconds limit) = 0;

    // Reads one input report into `buffer`, byte 0 being the report ID (0 for devices without
    // numbered reports). Returns the number of bytes stored, 0 when nothing came within
    // `limit`, kReadBusy at once while a write is in progress, -1 on failure or when
    // cancelled. A negative limit waits without end.
    virtual int read(std::span<uint8_t> buffer, std::chrono::milliseconds limit) = 0;

    // Drops input reports that are already waiting (late replies to earlier reports), so
    // that the next read returns only what arrives from now on. Returns false, having dropped
    // nothing, while a write is in progress (or the handle cannot read).
    virtual bool discardPendingInput() = 0;

    // Makes a read that is blocked on another thread return -1 at once; later reads return
    // -1 as well. Used when the handle is about to be closed.
    virtual void cancelRead() = 0;

    // Hands the handle a listener (kept as long as the handle's threads may call it). False
    // when the handle has nothing to tell: its writes never outlive their limit.
    virtual bool setListener(std::shared_ptr<HidHandleListener> /*listener*/) { return false; }
};

enum class OpenError {
    None,
    NotFound,
    PermissionDenied,
    InUse,  // another program talks to the converter (the message names it)
    Other
};

struct OpenResult {
    std::unique_ptr<HidHandle> handle;  // null on failure
    OpenError error = OpenError::None;
    std::string message;  // the system's reason, for the user
};

class HidBackend {
public:
    virtual ~HidBackend() = default;

    // Every present HID interface, in the system's order; nullopt when the set of
    // interfaces cannot be obtained at all.
    virtual std::optional<std::vector<HidInterfaceInfo>> enumerate() = 0;

    virtual OpenResult open(const std::string& path, HidAccess access) = 0;

    // Calls `onRemoved(path)` (on any thread) when an interface goes away, `path` being the
    // value that enumerate() reported for it. Dropping the returned object stops the notices.
    class Subscription {
    public:
        virtual ~Subscription() = default;
    };
    virtual std::unique_ptr<Subscription> watchRemovals(
        std::function<void(const std::string& path)> onRemoved) = 0;
};

}  // namespace platform

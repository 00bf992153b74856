#pragma once
// A stand-in for libhidapi-hidraw: the hid_* functions that the hidapi backend calls, served
// by scriptable devices in memory. It keeps the library's per-device habits that matter to
// its callers: every call rewrites the device's last-error string without a lock, so calls
// that overlap on one device are data races (and, with bad luck, double frees) that the
// sanitizers see; and it counts such overlaps itself so that a plain build sees them too.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fakehid {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct InputReport {
    std::vector<uint8_t> bytes;  // as the kernel hands them out (no report ID for unnumbered devices)
    milliseconds delay{0};       // after the write that caused it, or after sendInput()
};

struct DeviceSetup {
    std::string path;  // what hid_enumerate reports and hid_open_path takes
    uint16_t vendorId = 0x0483;
    uint16_t productId = 0x5750;
    uint16_t releaseNumber = 3;
    int collections = 1;  // hid_enumerate lists one record per top-level collection
    int openErrno = 0;    // hid_open_path fails with this errno (EACCES: no access rights)
};

class Device {
public:
    // Per written report (0, 1, 2 ... in order of arrival): how long hid_write blocks, and the
    // errno it then fails with (0: it succeeds and the device receives the report).
    std::function<milliseconds(int report)> writeStall = [](int) { return milliseconds(0); };
    std::function<int(int report)> writeErrno = [](int) { return 0; };
    // What the device sends back for a report it received; nothing by default.
    std::function<std::vector<InputReport>(int report, std::span<const uint8_t> bytes)> answer;

    // An input report that the device sends on its own.
    void sendInput(InputReport report);
    // Unplugs the device: blocked reads and writes end with -1, later ones fail at once, and
    // the next enumeration does not list it.
    void unplug();

    const std::string& path() const;
    int reportsReceived() const;
    std::vector<std::vector<uint8_t>> received() const;
    int openHandles() const;  // opened and not yet closed

    struct Impl;
    std::shared_ptr<Impl> impl;
};

// Adds a device at the end of the enumeration order.
std::shared_ptr<Device> Plug(const DeviceSetup& setup);
// Forgets every device and the counters; devices still open keep working until closed.
void Reset();
// How often a hid_* call on a device began while another one on the same device was running.
int OverlappingCalls();
// Calls of hid_init minus calls of hid_exit.
int InitBalance();
// Makes hid_init fail (-1, with an error text) until called with false.
void FailInit(bool fail);
// Makes hid_enumerate fail (NULL, with `error` as the library's error text) until called with
// null. Without it, an empty list is NULL with the library's "No HID devices ..." text.
void FailEnumeration(const char* error);

}  // namespace fakehid

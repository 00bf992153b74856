#pragma once
// The trace of every report in and out, one line each, the same on every backend:
//   "<seconds since the trace opened> <direction> <device path> <bytes in hex>"
// direction "OUT" (written), "IN " (read), "DEV" (an interface that the enumeration shows for
// the first time, or again after it went; its line holds "<vendor> <product> <version>
// <interface path>" in place of the bytes) or "GONE" (an interface that went away; the path
// alone), e.g.
//   0.012345 DEV /dev/hidraw0 0483 5750 0001 \\?\hid#vid_0483&pid_5750#7&2a6c0001&0&0000#{...}
//   0.013021 OUT /dev/hidraw0 00 A5 6C 14 ...
//   0.013502 IN  /dev/hidraw0 00 A5 6C 00 ...
//   3.104211 GONE /dev/hidraw0
// The DEV and GONE lines make a trace taken with real converters enough to replay them
// (--replay), a converter that restarts as another device included.
// An OUT line is written when the write has gone out. A write that did not is written with a
// word after the path: "failed" (refused, or it failed: it never reached the device),
// "timed-out" (not done within its limit; it stays on its way), later "late" when that write
// reached the device after all (or "failed"). "IN  <path> dropped <bytes>" is a report read and
// dropped while the reply to a late write was awaited; the program never saw it.
// A write that fails (disk full) is said once, on standard error and to the failure handler;
// after it no more lines are written and the program goes on.

#include "platform/RegularFile.h"
#include "platform/hid/HidBackend.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class TraceDirection { Out, In };
// What became of a report, when it is not a plain OUT (went out) or IN (handed to the program).
enum class TraceMark { None, Failed, TimedOut, Late, Dropped };

// The word of a mark ("failed", "timed-out", "late", "dropped"); empty for None.
std::string_view TraceMarkText(TraceMark mark);
// The line of a report without its time column: "OUT /dev/hidraw0 00 A5 ...", with the mark's
// word after the path: "OUT /dev/hidraw0 failed 00 A5 ...".
std::string TraceReportText(TraceDirection direction, const std::string& path, std::span<const uint8_t> bytes,
                            TraceMark mark = TraceMark::None);
// A line of a trace without its time column: what follows the first blank ("OUT /dev/...").
std::string_view TraceLineWithoutTime(std::string_view line);
// The line of an interface without its time column: "DEV /dev/hidraw0 0483 5750 0001 <interface path>".
std::string TraceDeviceText(const HidInterfaceInfo& info);
// The line of an interface that went away, without its time column: "GONE /dev/hidraw0".
std::string TraceGoneText(const std::string& path);

// The cause in the text a failed write of the trace is said with (the system's error text,
// "No space left on device"), for a window that has room for little more; empty for any other
// text.
std::string_view ReportLogFailureCause(std::string_view message);

class ReportTrace {
public:
    // Opens (and empties) `file`; null with `error` set ("cannot write the report log FILE: why")
    // when it cannot be opened, or when it is the file `notThis` (the capture being replayed,
    // under its own name or another), which is then left as it was.
    static std::shared_ptr<ReportTrace> Open(const std::string& file, std::string& error,
                                             const std::optional<FileIdentity>& notThis = std::nullopt);
    ~ReportTrace();
    ReportTrace(const ReportTrace&) = delete;
    ReportTrace& operator=(const ReportTrace&) = delete;

    void report(TraceDirection direction, const std::string& path, std::span<const uint8_t> bytes,
                TraceMark mark = TraceMark::None);
    void device(const HidInterfaceInfo& info);
    void gone(const std::string& path);

    // Called once, on the thread whose write failed, with the text that went to standard error
    // (without its newline). May be set at any time; a failure before it was set is handed to it
    // when it is set. Setting another (or none) waits for a call in progress to end, so that
    // a window can take its handler away before it goes.
    void setFailureHandler(std::function<void(const std::string& message)> handler);
    bool failed() const;

private:
    ReportTrace(std::FILE* file, std::string name);
    void writeLine(const std::string& text);

    mutable std::mutex mutex_;
    std::FILE* file_;
    std::string name_;
    std::chrono::steady_clock::time_point start_;
    bool failed_ = false;
    std::string failure_;
    std::mutex handlerMutex_;  // held while the handler is set or called
    std::function<void(const std::string&)> handler_;
    bool handed_ = false;  // the failure went to a handler
};

}  // namespace platform

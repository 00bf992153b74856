/*
 * Formats trace lines and appends them to a file that threads may share. The free functions build
 * the text without its time; the class puts the seconds in front in writeLine(), which report(),
 * device() and gone() all go through. The first failed write sets failed_ for good and goes to the
 * handler, at once or when setFailureHandler() installs one later. mutex_ guards the file and the
 * failure, handlerMutex_ the handler.
 */
#include "platform/hid/ReportTrace.h"

#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string_view TraceMarkText(TraceMark mark) {
    switch (mark) {
    case TraceMark::Failed: return "failed";
    case TraceMark::TimedOut: return "timed-out";
    case TraceMark::Late: return "late";
    case TraceMark::Dropped: return "dropped";
    case TraceMark::None: break;
    }
    return {};
}

std::string TraceReportText(TraceDirection direction, const std::string& path, std::span<const uint8_t> bytes,
                            TraceMark mark) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text = direction == TraceDirection::Out ? "OUT " : "IN  ";
    // 10 is a blank plus the longest mark, "timed-out" with 9 characters; each byte takes a blank
    // and two digits.
    text.reserve(text.size() + path.size() + 10 + 3 * bytes.size());
    text += path;
    if (mark != TraceMark::None) {
        text += ' ';
        text += TraceMarkText(mark);
    }
    for (uint8_t byte : bytes) {
        text += ' ';
        // High half first: 0xA5 gives 'A' (10), then '5'.
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

std::string_view TraceLineWithoutTime(std::string_view line) {
    // "0.013021 OUT /dev/hidraw0 00" gives "OUT /dev/hidraw0 00"; a line without a blank gives an
    // empty view.
    const size_t blank = line.find(' ');
    return blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

std::string TraceDeviceText(const HidInterfaceInfo& info) {
    char ids[32];
    std::snprintf(ids, sizeof ids, " %04X %04X %04X ", info.vendorId, info.productId, info.versionNumber);
    return "DEV " + info.path + ids + info.interfacePath;
}

std::string TraceGoneText(const std::string& path) { return "GONE " + path; }

std::shared_ptr<ReportTrace> ReportTrace::Open(const std::string& file, std::string& error,
                                               const std::optional<FileIdentity>& notThis) {
    const auto fail = [&](const std::string& why) {
        error = "cannot write the report log " + file + ": " + why;
        return nullptr;
    };
    // Opened before it is emptied, so that the file itself (not its name) is compared.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return fail(SystemErrorText(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Kept before close(), which may set errno itself.
        const int why = errno;
        ::close(fd);
        return fail(SystemErrorText(why));
    }
    // Device and inode numbers match through a symbolic or hard link too. This has to come before
    // ftruncate(), which would destroy the capture.
    if (notThis && FileIdentity{info.st_dev, info.st_ino} == *notThis) {
        ::close(fd);
        return fail("it is the capture being replayed");
    }
    std::FILE* stream = nullptr;
    // Only a regular file is emptied, as ftruncate() fails on a pipe or terminal. Until fdopen()
    // succeeds the descriptor is still ours to close; after that it belongs to the stream.
    if ((S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) || !(stream = ::fdopen(fd, "w"))) {
        const int why = errno;
        ::close(fd);
        return fail(SystemErrorText(why));
    }
    return std::shared_ptr<ReportTrace>(new ReportTrace(stream, file));
}

ReportTrace::ReportTrace(std::FILE* file, std::string name)
    : file_(file), name_(std::move(name)), start_(std::chrono::steady_clock::now()) {}

ReportTrace::~ReportTrace() { std::fclose(file_); }

void ReportTrace::report(TraceDirection direction, const std::string& path, std::span<const uint8_t> bytes,
                         TraceMark mark) {
    writeLine(TraceReportText(direction, path, bytes, mark));
}

void ReportTrace::device(const HidInterfaceInfo& info) { writeLine(TraceDeviceText(info)); }

void ReportTrace::gone(const std::string& path) { writeLine(TraceGoneText(path)); }

namespace {
constexpr std::string_view kFailureStart = "cannot write the report log ";
constexpr std::string_view kFailureEnd = "; no more reports are logged";
}  // namespace

std::string_view ReportLogFailureCause(std::string_view message) {
    if (!message.starts_with(kFailureStart) || !message.ends_with(kFailureEnd)) return {};
    message.remove_suffix(kFailureEnd.size());
    // The last ": " is taken because the file name may hold one too: for a file "a: b" the cause
    // is still what follows the second.
    const auto colon = message.rfind(": ");
    if (colon == std::string_view::npos || colon < kFailureStart.size()) return {};
    return message.substr(colon + 2);
}

void ReportTrace::writeLine(const std::string& text) {
    std::string failure;
    {
        std::lock_guard lock(mutex_);
        if (failed_) return;
        // Read under the lock, so the times in the file never run backwards.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::fprintf(file_, "%.6f %s\n", seconds, text.c_str());
        // Flushed line by line, so a full disk shows at the line it hits and not when the buffer
        // fills up.
        if (std::fflush(file_) == 0 && !std::ferror(file_)) return;
        failed_ = true;
        failure_ = std::string(kFailureStart) + name_ + ": " + SystemErrorText(errno) + std::string(kFailureEnd);
        // On standard error, as the program's other errors, under the program's name: a script's
        // log of several programs says whose trace it was.
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, failure_.c_str());
        failure = failure_;
    }
    // mutex_ has been released by now. setFailureHandler() takes handlerMutex_ first and mutex_
    // inside it, so holding both here in the other order could deadlock.
    std::lock_guard lock(handlerMutex_);
    if (!handler_) return;
    handed_ = true;
    handler_(failure);
}

void ReportTrace::setFailureHandler(std::function<void(const std::string& message)> handler) {
    // Held through the handler call below, so a handler must not call setFailureHandler() itself:
    // the mutex is not recursive. It may call failed(), as mutex_ is free by then.
    std::lock_guard handlerLock(handlerMutex_);
    handler_ = std::move(handler);
    std::string failure;
    {
        std::lock_guard lock(mutex_);
        // Nothing to hand over without a failure or a handler, or when an earlier handler has had
        // it.
        if (!failed_ || !handler_ || handed_) return;
        failure = failure_;
    }
    handed_ = true;
    handler_(failure);
}

bool ReportTrace::failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

}  // namespace platform

/*
 * Turns reports and device changes into text lines and writes them to a log file. The free
 * functions build a line without its time; the methods hand that text to writeLine(), which adds
 * the time and stops for good after the first failure. mutex_ guards the file and the failure
 * state, handlerMutex_ the handler; where both are held at once, handlerMutex_ is taken first.
 */
#include "platform/hid/ReportTrace.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::string TraceReportText(TraceDirection direction, const std::string& path, std::span<const uint8_t> bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text = direction == TraceDirection::Out ? "OUT " : "IN  ";
    // Each byte takes three characters, a blank and two digits: 0xA5 becomes " A5".
    text.reserve(text.size() + path.size() + 3 * bytes.size());
    text += path;
    for (uint8_t byte : bytes) {
        text += ' ';
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

// The result points into the text of `line` and must not outlive it; a line without a blank gives
// an empty view.
std::string_view TraceLineWithoutTime(std::string_view line) {
    const size_t blank = line.find(' ');
    return blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

std::string TraceDeviceText(const HidInterfaceInfo& info) {
    char ids[32];
    std::snprintf(ids, sizeof ids, " %04X %04X %04X ", info.vendorId, info.productId, info.versionNumber);
    return "DEV " + info.path + ids + info.interfacePath;
}

std::string TraceGoneText(const std::string& path) { return "GONE " + path; }

std::shared_ptr<ReportTrace> ReportTrace::Open(const std::string& file, std::string& error) {
    std::FILE* stream = std::fopen(file.c_str(), "w");
    if (!stream) {
        error = "cannot write the report log " + file + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::shared_ptr<ReportTrace>(new ReportTrace(stream, file));
}

ReportTrace::ReportTrace(std::FILE* file, std::string name)
    : file_(file), name_(std::move(name)), start_(std::chrono::steady_clock::now()) {}

ReportTrace::~ReportTrace() { std::fclose(file_); }

void ReportTrace::report(TraceDirection direction, const std::string& path, std::span<const uint8_t> bytes) {
    writeLine(TraceReportText(direction, path, bytes));
}

void ReportTrace::device(const HidInterfaceInfo& info) { writeLine(TraceDeviceText(info)); }

void ReportTrace::gone(const std::string& path) { writeLine(TraceGoneText(path)); }

void ReportTrace::writeLine(const std::string& text) {
    std::string failure;
    {
        // The time is taken under the lock, so the lines of several threads stand in the file in
        // time order.
        std::lock_guard lock(mutex_);
        if (failed_) return;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::fprintf(file_, "%.6f %s\n", seconds, text.c_str());
        // Flushing each line brings a full disk to light at the line that hit it, and leaves the
        // earlier lines in the file if the program dies.
        if (std::fflush(file_) == 0 && !std::ferror(file_)) return;
        failed_ = true;
        failure_ = "cannot write the report log " + name_ + ": " + std::strerror(errno) + "; no more reports are logged";
        std::fprintf(stderr, "%s\n", failure_.c_str());
        failure = failure_;
    }
    // mutex_ is released by now: setFailureHandler() takes it while holding handlerMutex_, so
    // nesting them the other way round here could deadlock. The handler may call failed(), but not
    // setFailureHandler(), which would wait for this very lock.
    std::lock_guard lock(handlerMutex_);
    // handed_ stays false here, so a handler set later still gets the message from failure_.
    if (!handler_) return;
    handed_ = true;
    handler_(failure);
}

void ReportTrace::setFailureHandler(std::function<void(const std::string& message)> handler) {
    std::lock_guard handlerLock(handlerMutex_);
    handler_ = std::move(handler);
    std::string failure;
    {
        std::lock_guard lock(mutex_);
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

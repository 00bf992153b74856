#include "devicelink/DevicePath.h"

#include "platform/Trace.h"

#include <cctype>
#include <cstdio>

namespace {

// A cursor over the path that reads the conversions one at a time, each with the meaning
// scanf gives it, and refuses everything after the first mismatch.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool literal(std::string_view word) {
        if (!ok_ || text_.substr(pos_, word.size()) != word) return ok_ = false;
        pos_ += word.size();
        return true;
    }

    template <typename T>
    bool number(const char* format, T& out) {  // "%x" or "%d"
        if (!ok_) return false;
        const std::string rest(text_.substr(pos_));
        int used = 0;
        T value{};
        const std::string withCount = std::string(format) + "%n";
        if (std::sscanf(rest.c_str(), withCount.c_str(), &value, &used) != 1) return ok_ = false;
        out = value;
        pos_ += static_cast<size_t>(used);
        return true;
    }

    // One or more characters up to (not including) `stop`; keeps at most `max` of them.
    bool until(char stop, size_t max, std::string& out) {
        if (!ok_) return false;
        size_t end = pos_;
        while (end < text_.size() && text_[end] != stop) ++end;
        if (end == pos_) return ok_ = false;
        out = std::string(text_.substr(pos_, std::min(end - pos_, max)));
        pos_ = end;
        return true;
    }

    // As "%s": skip white space, then one or more non-space characters.
    bool word(size_t max, std::string& out) {
        if (!ok_) return false;
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        size_t end = pos_;
        while (end < text_.size() && !std::isspace(static_cast<unsigned char>(text_[end]))) ++end;
        if (end == pos_) return ok_ = false;
        out = std::string(text_.substr(pos_, std::min(end - pos_, max)));
        pos_ = end;
        return true;
    }

    // Skips to just past the next `c`.
    bool skipPast(char c) {
        if (!ok_) return false;
        const size_t at = text_.find(c, pos_);
        if (at == std::string_view::npos || at == pos_) return ok_ = false;  // %*[^#] needs one char
        pos_ = at + 1;
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace

ParsedDevicePath ParseDevicePath(std::string_view path) {
    if (path.size() > kDevicePathMax) path = path.substr(0, kDevicePathMax);
    ParsedDevicePath out;
    Scanner scan(path);
    scan.skipPast('#') && scan.literal("vid_") && scan.number("%x", out.vid) && scan.literal("&pid_") &&
        scan.number("%x", out.pid) && scan.literal("#") && scan.until('&', kInstanceTextMax, out.instanceText) &&
        scan.literal("&") && scan.number("%x", out.addr) && scan.literal("&") && scan.number("%d", out.index) &&
        scan.literal("&") && scan.number("%d", out.id) && scan.literal("#") && scan.word(kPathTailMax, out.tail);
    platform::Trace(" vid = %x,pid = %x,addr = %x,index = %d,id = %d \n", out.vid, out.pid, out.addr, out.index,
                    out.id);
    return out;
}

#include "platform/Trace.h"

#include <cstdarg>
#include <cstdio>

namespace platform {

void Trace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

void UseLineBufferedTrace() { std::setvbuf(stdout, nullptr, _IOLBF, 0); }

}  // namespace platform

/*
 * Prints trace text to standard output while an atomic switch, on at the start, allows it.
 */
#include "platform/Trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace platform {

namespace {
std::atomic<bool> g_enabled{true};
}

void SetTraceEnabled(bool enabled) { g_enabled = enabled; }

void Trace(const char* format, ...) {
    if (!g_enabled) return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

// Must run before the first output, as setvbuf requires.
void UseLineBufferedTrace() { std::setvbuf(stdout, nullptr, _IOLBF, 0); }

}  // namespace platform

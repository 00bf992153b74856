#pragma once
// Diagnostic trace lines: printf-style text on standard output, never shown to the user.

#if defined(__GNUC__)
#define KORVENTA_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define KORVENTA_PRINTF(a, b)
#endif

namespace platform {
void Trace(const char* format, ...) KORVENTA_PRINTF(1, 2);
// Standard output line by line, so that trace lines appear as they are written.
void UseLineBufferedTrace();
// Turns the trace off (benchmarks, where printing would be the cost measured) and on.
void SetTraceEnabled(bool enabled);
}  // namespace platform

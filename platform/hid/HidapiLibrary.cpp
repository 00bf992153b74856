/*
 * Keeps one process-wide mutex and hidapi's initialised flag together. Neither ready() nor
 * globalError() locks anything itself: the lock passed in is the caller's evidence that it holds
 * the mutex from lock().
 */
#include "platform/hid/HidapiLibrary.h"

#include <hidapi/hidapi.h>

namespace platform {

namespace {

// Characters outside ASCII become '?', and a null text gives an empty string.
std::string Narrow(const wchar_t* text) {
    std::string narrow;
    for (; text && *text; ++text) narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
    return narrow;
}

// Guarded by `mutex`; shuts the library down when the process ends.
struct LibraryState {
    std::mutex mutex;
    bool initialised = false;
    ~LibraryState() {
        if (initialised) hid_exit();
    }
};

LibraryState& State() {
    // Built on the first call, which C++ makes thread-safe, and destroyed at process exit.
    static LibraryState state;
    return state;
}

}  // namespace

std::unique_lock<std::mutex> HidapiLibrary::lock() { return std::unique_lock(State().mutex); }

std::optional<std::string> HidapiLibrary::ready(const std::unique_lock<std::mutex>&) {
    LibraryState& state = State();
    if (state.initialised) return std::nullopt;
    if (hid_init() != 0) return "hidapi cannot be initialised: " + Narrow(hid_error(nullptr));
    state.initialised = true;
    return std::nullopt;
}

std::string HidapiLibrary::globalError(const std::unique_lock<std::mutex>&) { return Narrow(hid_error(nullptr)); }

}  // namespace platform

#pragma once
// hidapi for the whole process: initialised once, on first use, and shut down when the process
// ends (after main, when every backend, and with it every handle and writer thread, has gone).
// Enumeration and opening share the library's global state (its error text among it), so they
// run under one lock; calls on an open device need no lock of it.

#include <mutex>
#include <optional>
#include <string>

namespace platform {

class HidapiLibrary {
public:
    // The lock that enumeration and opening hold. With it held, ready() initialises the library
    // unless that has been done: nullopt when it is ready, else why not (a later call tries
    // again).
    static std::unique_lock<std::mutex> lock();
    static std::optional<std::string> ready(const std::unique_lock<std::mutex>& held);
    // hid_error(NULL) as text, with the lock held.
    static std::string globalError(const std::unique_lock<std::mutex>& held);
};

}  // namespace platform

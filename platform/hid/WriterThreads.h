#pragma once
// The writer threads of a backend's handles that were closed while a write was still stuck in
// the kernel. Such a thread closes its device when the write returns; the backend keeps it here
// and joins it before it goes, so that nothing of a handle runs after its backend (and, for
// hidapi, after the library has been shut down). Rare: a handle closed during a stuck write.

#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WriterThreads {
public:
    WriterThreads() = default;
    WriterThreads(const WriterThreads&) = delete;
    WriterThreads& operator=(const WriterThreads&) = delete;
    ~WriterThreads() { joinAll(); }

    // Takes a thread that ends on its own (a thread that is the caller's own is detached: it is
    // on its way out of the handle already).
    void adopt(std::thread thread);
    // Waits for every thread taken so far.
    void joinAll();

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

}  // namespace platform

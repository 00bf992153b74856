/*
 * Threads are gathered under the mutex but joined outside it, so a long wait never blocks another
 * adopt().
 */
#include "platform/hid/WriterThreads.h"

namespace platform {

void WriterThreads::adopt(std::thread thread) {
    if (!thread.joinable()) return;
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach();
        return;
    }
    std::lock_guard lock(mutex_);
    threads_.push_back(std::move(thread));
}

void WriterThreads::joinAll() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        threads.swap(threads_);
    }
    // Joining oneself would throw, so the caller's own thread is detached instead.
    for (auto& thread : threads)
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach();
        else
            thread.join();
}

}  // namespace platform

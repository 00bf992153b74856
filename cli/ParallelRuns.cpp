#include "cli/ParallelRuns.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void RunInParallel(size_t count, int jobs, const std::function<void(size_t index)>& work) {
    const size_t threads = jobs > 0 ? std::min(count, static_cast<size_t>(jobs)) : count;
    if (threads <= 1) {
        for (size_t i = 0; i < count; ++i) work(i);
        return;
    }
    // Each thread takes the next item in list order when its last one ends.
    std::atomic<size_t> next{0};
    const auto serve = [&] {
        for (size_t i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::jthread> pool;
    pool.reserve(threads);
    for (size_t t = 0; t < threads; ++t) pool.emplace_back(serve);
}

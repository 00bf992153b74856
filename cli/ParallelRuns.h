#pragma once
// Runs one piece of work per item, each on a thread of its own, at most `jobs` at once (0: all
// at once), and returns when every one has ended. A single item, or one job, runs on the
// calling thread.

#include <cstddef>
#include <functional>

void RunInParallel(size_t count, int jobs, const std::function<void(size_t index)>& work);

#pragma once
// How many descriptors of this process have `path` open (Linux /proc).

#include <filesystem>
#include <string>
#include <system_error>

inline int OpenDescriptors(const std::string& path) {
    std::error_code error;
    const auto target = std::filesystem::weakly_canonical(path, error);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        const auto link = std::filesystem::read_symlink(entry.path(), linkError);
        if (!linkError && link == target) ++count;
    }
    return count;
}

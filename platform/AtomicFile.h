#pragma once
// Replacing a file whole or not at all: a reader sees the old content or the new one, never
// a part of either, and a failure leaves the old file as it was.

#include <filesystem>
#include <string>
#include <string_view>

struct stat;

namespace platform {

// Writes `text` to a new file beside `target`, flushes it to disk and renames it over the
// target (the directory is flushed too, where the file system can). The new file takes the
// owner (when run as root) and mode of `old`, the target's state before, when given; else the
// mode of a new file. The temporary file's name starts with a dot and ends in ".tmp". On
// failure the temporary file is removed, the target untouched, and `error` says why.
bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view text, const struct stat* old,
                           std::string& error);

}  // namespace platform

#pragma once
// The text of an errno value, safe to call from any thread (strerror's buffer is shared).

#include <string>

namespace platform {
std::string SystemErrorText(int error);
}  // namespace platform

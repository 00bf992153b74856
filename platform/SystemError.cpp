#include "platform/SystemError.h"

#include <cstring>

namespace platform {

std::string SystemErrorText(int error) {
    char buffer[256];
    // glibc's strerror_r returns the text, in `buffer` or a constant of its own.
    return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace platform

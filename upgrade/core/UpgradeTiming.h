#pragma once
// Time limits and fixed waits of the upgrade tool. The program uses the defaults; tests
// shorten them.

#include <chrono>

namespace flashlane {

struct UpgradeTiming {
    using ms = std::chrono::milliseconds;
    // Wait after the MCU enter command before the converter is looked for again.
    ms rescanWait{3000};
    // How long a report write may take (577 bytes are 10 packets at full speed).
    ms writeLimit{1000};
    // Reply to an ordinary step, a data block or a version query.
    ms replyLimit{2000};
    // Reply to the steps that erase flash before the data (0x10, 0x40).
    ms slowReplyLimit{60000};
    // Longest read of the input monitor; an exchange waits at most this long for it.
    ms monitorSlice{10};
};

}  // namespace flashlane

#pragma once
// While one lives, the calling thread's timed waits end on time: Linux otherwise lets a
// normal thread's timer fire up to its timer slack (50 us) late, to batch wake-ups.

#include <sys/prctl.h>

namespace platform {

class NoTimerSlack {
public:
    NoTimerSlack() : saved_(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0)) { ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0); }
    ~NoTimerSlack() {
        if (saved_ > 0) ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(saved_), 0, 0, 0);
    }
    NoTimerSlack(const NoTimerSlack&) = delete;
    NoTimerSlack& operator=(const NoTimerSlack&) = delete;

private:
    long saved_;
};

}  // namespace platform

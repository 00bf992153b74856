// A second program for the lock tests: takes the conversation lock of KEY in DIR in the name
// of PROGRAM, says "held" and keeps it until it is killed; or, the lock being taken, says
// "busy PID PROGRAM" of its holder and ends with status 1.

#include "platform/ConversationLock.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DIR KEY PROGRAM\n", argv[0]);
        return 2;
    }
    const auto attempt = platform::TakeConversationLock(argv[1], argv[2], argv[3]);
    if (!attempt.lock) {
        std::printf("busy %ld %s\n", attempt.holder.pid, attempt.holder.program.c_str());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    for (;;) ::pause();
}

#pragma once
// A stand-in for the part of libudev that the removal watch uses: monitors whose socket is a
// pipe that the test feeds with events, and can break (POLLHUP, as when a burst of events
// overflows the netlink socket).

#include <string>

namespace fakeudev {

// Sends a "remove" event of `node` to every monitor that is receiving.
void SendRemoval(const std::string& node);
// Breaks the socket of every monitor: its descriptor polls POLLHUP from now on.
void BreakMonitors();
// Makes the next monitors fail to be set up (until called with false).
void FailMonitors(bool fail);
// Monitors set up so far.
int MonitorsOpened();

}  // namespace fakeudev

#pragma once
// Starting a widget program where there is no display. Qt ends such a program with a fatal
// message and an abort; the programs instead say in one line that no display was found and
// how to run them, and end with status 1.

#include <string>
#include <vector>

namespace platform {

// The one line (with its newline) for `program`.
std::string NoDisplayMessage(const std::string& program);

// Whether Qt will find a display, judged as Qt chooses its platform: the "-platform NAME"
// argument, else QT_QPA_PLATFORM (a ";"-separated list tried in order), else the desktop
// session's (X11 by DISPLAY, Wayland by WAYLAND_DISPLAY). Platforms that need no display
// server (offscreen, minimal, vnc, eglfs, linuxfb, ...) always count as found.
bool DisplayExpected(const std::vector<std::string>& arguments);

// While one lives (around the construction of the application object): a platform that
// cannot be started after all ends the program with status 1 instead of Qt's abort: with
// NoDisplayMessage when its display server does not answer, and with a line naming the
// platform and the plugins there are when Qt has no plugin of the name asked for
// (QT_QPA_PLATFORM=bogus). Qt's messages meanwhile are
// held back, and passed on when the start succeeded.
class NoDisplayGuard {
public:
    explicit NoDisplayGuard(const std::string& program);
    ~NoDisplayGuard();
    NoDisplayGuard(const NoDisplayGuard&) = delete;
    NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;
};

}  // namespace platform

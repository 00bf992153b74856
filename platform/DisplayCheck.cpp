/*
 * Foresees or catches a Qt start that fails for lack of a display. DisplayExpected judges
 * beforehand from the arguments and the environment alone, without starting Qt. The guard covers
 * the start itself: it swaps in a message handler that ends the process on a fatal message and
 * stores all others, and its destructor puts the earlier handler back and replays what was stored.
 * A Qt handler is a plain function, so its state lives in globals under one mutex.
 */
#include "platform/DisplayCheck.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <utility>

namespace platform {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Compares only the beginning, so variants such as "wayland-egl" are covered too.
bool PlatformHasDisplay(std::string_view name) {
    if (name.starts_with("xcb")) return !Environment("DISPLAY").empty();
    if (name.starts_with("wayland")) return !Environment("WAYLAND_DISPLAY").empty();
    return !name.empty();  // offscreen, minimal, vnc, eglfs, linuxfb, ...: no server needed
}

std::mutex g_mutex;
std::string g_program;
QtMessageHandler g_previous = nullptr;
std::vector<std::pair<QtMsgType, QString>> g_held;

void HoldOrEnd(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        // The only fatal message of the start: no platform plugin could be initialised.
        std::fputs(NoDisplayMessage(g_program).c_str(), stderr);
        // Ends at once without running destructors or exit handlers, as the application object is
        // only half built here.
        std::_Exit(1);
    }
    std::lock_guard lock(g_mutex);
    g_held.emplace_back(type, text);
}

}  // namespace

std::string NoDisplayMessage(const std::string& program) {
    return program +
           ": no display found: run it on a desktop (X11 or Wayland); tests without one use "
           "QT_QPA_PLATFORM=offscreen, and --simulate needs a display too\n";
}

bool DisplayExpected(const std::vector<std::string>& arguments) {
    std::string chosen;
    // A later option overrides an earlier one; one in last place has no value and is ignored.
    for (size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-platform" || arguments[i] == "--platform") chosen = arguments[i + 1];
    if (chosen.empty()) chosen = Environment("QT_QPA_PLATFORM");
    if (chosen.empty())
        return !Environment("DISPLAY").empty() || !Environment("WAYLAND_DISPLAY").empty();
    std::string_view rest = chosen;
    while (!rest.empty()) {
        const auto end = rest.find(';');
        // The list "xcb;offscreen" is tried as "xcb" and then "offscreen", and one usable entry is
        // enough.
        std::string_view name = rest.substr(0, end);
        name = name.substr(0, name.find(':'));  // "vnc:size=800x600"
        if (PlatformHasDisplay(name)) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

// Guards must not overlap, since they share the globals and a second one would clear the messages
// held by the first.
NoDisplayGuard::NoDisplayGuard(const std::string& program) {
    std::lock_guard lock(g_mutex);
    g_program = program;
    g_held.clear();
    g_previous = qInstallMessageHandler(HoldOrEnd);
}

NoDisplayGuard::~NoDisplayGuard() {
    std::vector<std::pair<QtMsgType, QString>> held;
    {
        // The old handler must be back before the replay, or the messages would only be held
        // again.
        std::lock_guard lock(g_mutex);
        qInstallMessageHandler(g_previous);
        held = std::exchange(g_held, {});
    }
    for (const auto& [type, text] : held) {
        switch (type) {
        // The text goes through "%s" so that a percent sign in it is not taken as a format.
        case QtDebugMsg: qDebug("%s", qUtf8Printable(text)); break;
        case QtInfoMsg: qInfo("%s", qUtf8Printable(text)); break;
        default: qWarning("%s", qUtf8Printable(text)); break;
        }
    }
}

}  // namespace platform

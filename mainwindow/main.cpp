/*
 * Starts the control panel: parses the arguments, opens the replay and trace files, checks for a
 * display, then runs the application on a HID backend. The exit code is 2 for bad arguments or
 * files, 1 when no display is expected, 0 for help and version, and otherwise what InitInstance
 * returns.
 */
#include "mainwindow/CTaviselApp.h"
#include "mainwindow/CommandLine.h"
#include "platform/ConversationLock.h"
#include "platform/DisplayCheck.h"
#include "platform/ProgramOptions.h"
#include "platform/Trace.h"
#include "platform/hid/HidapiBackend.h"
#include "simulator/ProgramHid.h"
#include "simulator/Simulation.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    platform::UseLineBufferedTrace();
    const std::string name = "korventa-usb-control";
    // With an argc of 0 there is no program name to skip, so the range starts at argv itself and
    // is empty.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string error;
    const auto options = ParseControlPanelArguments(arguments, error);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n\n%s", name.c_str(), error.c_str(), ControlPanelUsage(name).c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(ControlPanelUsage(name).c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::fputs(platform::VersionLine(name).c_str(), stdout);
        return 0;
    }

    sim::ProgramHid hid;
    if (!hid.openReplay(options->replayFile, error) || !hid.openTrace(options->traceFile, error)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return 2;
    }
    // One conversation per converter: the real converters are locked in the system's lock
    // directory while their panel is open; simulated ones are this run's own.
    hid.lockConversations(options->simulation.enabled ? options->simulation.stateDir : platform::ConversationLockDirectory(),
                          name);
    std::unique_ptr<sim::Simulation> simulation;
    if (options->simulation.enabled) simulation = std::make_unique<sim::Simulation>(options->simulation);
    if (!platform::DisplayExpected(arguments)) {
        std::fputs(platform::NoDisplayMessage(name).c_str(), stderr);
        return 1;
    }

    // Declared after hid and simulation, so it is destroyed before them. The optional lets
    // construction happen inside the guard's scope while the application outlives that scope.
    std::optional<CTaviselApp> app;
    {
        platform::NoDisplayGuard guard(name);
        app.emplace(argc, argv);
    }
    // A simulation or replay returns here, so HidapiBackend is constructed only for real devices;
    // a replay without a simulation passes null.
    if (simulation || hid.replaying()) return app->InitInstance(hid.use(simulation ? &simulation->backend() : nullptr), &hid);
    platform::HidapiBackend backend;
    return app->InitInstance(hid.use(&backend), &hid);
}

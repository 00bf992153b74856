/*
 * Takes the program from its arguments to the modal main window and turns each early end into an
 * exit status. Switches and options that need no window are answered first, then the replay and
 * trace files are opened, and only then is a display asked for. The window talks to one backend,
 * simulated, replayed or real, always through the ProgramHid that wraps it.
 */
#include "upgrade/app/CUsbApp.h"

#include "platform/DisplayCheck.h"
#include "platform/ProgramOptions.h"
#include "platform/Trace.h"
#include "platform/hid/HidapiBackend.h"
#include "simulator/LoaderSimulation.h"
#include "simulator/ProgramHid.h"
#include "upgrade/app/CUsbDlg.h"
#include "upgrade/app/FlashlaneIcon.h"
#include "upgrade/app/FlashlaneOptions.h"
#include "upgrade/app/SelfRegistration.h"
#include "upgrade/app/ServerSwitch.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <optional>

std::string CUsbApp::Help() { return FlashlaneHelp(); }

int CUsbApp::Run(int& argc, char** argv) {
    platform::UseLineBufferedTrace();
    const std::string name = "flashlane";
    // With argc 0 there is no program name to skip, and the list stays empty.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

    // The registration switches end the program before any window, and need no display.
    const ServerSwitch serverSwitch = FindServerSwitch(JoinCommandLine(arguments));
    if (serverSwitch != ServerSwitch::None) {
        QCoreApplication app(argc, argv);
        return RunServerSwitch(serverSwitch, QCoreApplication::applicationFilePath().toStdString());
    }

    std::string error;
    const auto options = ParseFlashlaneOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n\n%s", name.c_str(), error.c_str(), Help().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(Help().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::fputs(platform::VersionLine(name).c_str(), stdout);
        return 0;
    }

    sim::ProgramHid hid;
    // A replay that fails to open leaves the trace file unopened, and `error` tells of the first
    // failure.
    if (!hid.openReplay(options->replayFile, error) || !hid.openTrace(options->traceFile, error)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return 2;
    }
    // One conversation per converter, from Connect to Disconnect and through a whole upgrade:
    // the real converters are locked in the system's lock directory; simulated ones are this
    // run's own.
    if (!options->simulation.enabled) hid.lockConversations(platform::ConversationLockDirectory(), "flashlane");
    // Declared before the dialog, so that whichever backend is made outlives the window using it.
    std::unique_ptr<sim::LoaderSimulation> simulation;
    std::unique_ptr<platform::HidBackend> hidapi;
    platform::HidBackend* backend = nullptr;
    if (options->simulation.enabled) {
        simulation = std::make_unique<sim::LoaderSimulation>(options->simulation);
        backend = &simulation->backend();
    }
    if (!platform::DisplayExpected(arguments)) {
        std::fputs(platform::NoDisplayMessage(name).c_str(), stderr);
        return 1;
    }

    // Optional, so that the guard covers just the construction while the application lives on
    // until after the dialog is destroyed.
    std::optional<QApplication> app;
    {
        platform::NoDisplayGuard guard(name);
        app.emplace(argc, argv);
    }
    QApplication::setApplicationName(QStringLiteral("Flashlane"));
    QApplication::setWindowIcon(FlashlaneIcon());
    // In a replay without the simulator, `backend` stays null and no real HID access is set up.
    if (!backend && !hid.replaying()) {
        hidapi = std::make_unique<platform::HidapiBackend>();
        backend = hidapi.get();
    }

    CUsbDlg dialog(hid.use(backend));
    hid.setTraceFailureHandler([&dialog](const std::string& message) { dialog.showReportLogFailure(message); });
    if (!options->packagePath.empty()) dialog.setInitialPackagePath(options->packagePath);
    dialog.exec();
    // The handler holds a reference to the dialog, which is destroyed before `hid`.
    hid.setTraceFailureHandler(nullptr);
    return 0;
}

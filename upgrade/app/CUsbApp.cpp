#include "upgrade/app/CUsbApp.h"

#include "platform/Trace.h"
#include "platform/hid/HidapiBackend.h"
#include "simulator/LoaderSimulation.h"
#include "upgrade/app/CUsbDlg.h"
#include "upgrade/app/FlashlaneOptions.h"
#include "upgrade/app/SelfRegistration.h"
#include "upgrade/app/ServerSwitch.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <memory>

std::string CUsbApp::Help() { return FlashlaneHelp(); }

int CUsbApp::Run(int& argc, char** argv) {
    platform::UseLineBufferedTrace();
    const std::vector<std::string> rawArguments(argv + (argc > 0 ? 1 : 0), argv + argc);

    // The registration switches end the program before any window, and need no display.
    const ServerSwitch serverSwitch = FindServerSwitch(JoinCommandLine(rawArguments));
    if (serverSwitch != ServerSwitch::None) {
        QCoreApplication app(argc, argv);
        return RunServerSwitch(serverSwitch, QCoreApplication::applicationFilePath().toStdString());
    }
    if (WantsHelp(rawArguments)) {
        std::fputs(Help().c_str(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Flashlane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/flashlane/flashlane.png")));

    // Qt has taken its own options out of the arguments by now.
    std::vector<std::string> arguments;
    const QStringList appArguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < appArguments.size(); ++i) arguments.push_back(appArguments[i].toLocal8Bit().toStdString());
    std::string error;
    const auto options = ParseFlashlaneOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "flashlane: %s\n", error.c_str());
        return 2;
    }

    std::unique_ptr<sim::LoaderSimulation> simulation;
    std::unique_ptr<platform::HidBackend> hidapi;
    platform::HidBackend* backend = nullptr;
    if (options->simulation.enabled) {
        simulation = std::make_unique<sim::LoaderSimulation>(options->simulation);
        backend = &simulation->backend();
    } else {
        hidapi = std::make_unique<platform::HidapiBackend>();
        backend = hidapi.get();
    }

    CUsbDlg dialog(*backend);
    if (!options->packagePath.empty()) dialog.setInitialPackagePath(QString::fromLocal8Bit(options->packagePath));
    dialog.exec();
    return 0;
}

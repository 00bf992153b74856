#include "mainwindow/CTaviselApp.h"
#include "mainwindow/CommandLine.h"
#include "platform/DisplayCheck.h"
#include "platform/ProgramOptions.h"
#include "platform/Trace.h"
#include "platform/hid/HidapiBackend.h"
#include "simulator/Simulation.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    platform::UseLineBufferedTrace();
    const std::string name = "korventa-usb-control";
    const std::string program = argc > 0 ? argv[0] : name;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string error;
    const auto options = ParseControlPanelArguments(arguments, error);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n\n%s", program.c_str(), error.c_str(), ControlPanelUsage(program).c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(ControlPanelUsage(program).c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::fputs(platform::VersionLine(name).c_str(), stdout);
        return 0;
    }

    std::unique_ptr<sim::Simulation> simulation;
    if (options->simulation.enabled) {
        sim::SimulationOptions withoutLog = options->simulation;
        withoutLog.logFile.clear();
        simulation = std::make_unique<sim::Simulation>(withoutLog);
        const std::string& log = options->simulation.logFile;
        if (!log.empty() && !simulation->backend().setLogFile(log)) {
            std::fprintf(stderr, "%s: cannot write the report log %s: %s\n", program.c_str(), log.c_str(),
                         std::strerror(errno));
            return 2;
        }
    }
    if (!platform::DisplayExpected(arguments)) {
        std::fputs(platform::NoDisplayMessage(name).c_str(), stderr);
        return 1;
    }

    std::optional<CTaviselApp> app;
    {
        platform::NoDisplayGuard guard(name);
        app.emplace(argc, argv);
    }
    if (simulation) return app->InitInstance(simulation->backend());
    platform::HidapiBackend backend;
    return app->InitInstance(backend);
}

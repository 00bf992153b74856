#include "mainwindow/CTaviselApp.h"
#include "mainwindow/CommandLine.h"
#include "platform/Trace.h"
#include "platform/hid/HidapiBackend.h"
#include "simulator/Simulation.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    platform::UseLineBufferedTrace();
    const std::string program = argc > 0 ? argv[0] : "korventa-usb-control";
    std::string error;
    const auto options = ParseControlPanelArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n\n%s", program.c_str(), error.c_str(), ControlPanelUsage(program).c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(ControlPanelUsage(program).c_str(), stdout);
        return 0;
    }

    CTaviselApp app(argc, argv);
    if (options->simulation.enabled) {
        sim::Simulation simulation(options->simulation);
        return app.InitInstance(simulation.backend());
    }
    platform::HidapiBackend backend;
    return app.InitInstance(backend);
}

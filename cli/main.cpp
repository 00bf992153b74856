// korventa: the converters' settings from the command line, without a window.

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ConverterAccess.h"
#include "cli/ExitStatus.h"
#include "cli/InterruptWatch.h"
#include "cli/UsageError.h"
#include "platform/ConversationLock.h"
#include "platform/Trace.h"
#include "platform/hid/HidapiBackend.h"
#include "simulator/ProgramHid.h"
#include "simulator/Simulation.h"

#include <cstdio>
#include <optional>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The cores' diagnostic trace would mix with the output that scripts read.
    platform::SetTraceEnabled(false);
    const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (!parsed.options) return parsed.exitStatus;
    const Options& options = *parsed.options;
    // Before any thread starts: Ctrl-C during an upgrade's transfer is korventa's to handle.
    if (options.command == "upgrade") InterruptWatch::Install();
    // watch stops on SIGINT and SIGTERM, taken where it waits between two looks.
    if (options.command == "watch") BlockWatchSignals();
    sim::ProgramHid hid;
    std::string error;
    if (!hid.openReplay(options.replayFile, error) || !hid.openTrace(options.traceFile, error)) {
        return ReportUsageError(options.command, options.json, error);
    }
    // One conversation per converter: locks of the real converters in the system's lock
    // directory; simulated converters are this run's own unless they live in a state directory.
    if (options.simulation.enabled)
        hid.lockConversations(options.simulation.stateDir, "korventa");
    else
        hid.lockConversations(platform::ConversationLockDirectory(), "korventa");
    if (options.simulation.enabled || hid.replaying()) {
        std::optional<sim::Simulation> simulation;
        if (options.simulation.enabled) simulation.emplace(options.simulation);
        ConverterAccess access(hid.use(simulation ? &simulation->backend() : nullptr));
        return RunCommand(access, options);
    }
    platform::HidapiBackend backend;
    ConverterAccess access(hid.use(&backend));
    return RunCommand(access, options);
}

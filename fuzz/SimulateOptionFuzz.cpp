// The text of --simulate (and --sim-log) as a user may type it: it is read or refused with a
// reason, and the simulated devices it describes can be set up.

#include "fuzz/FuzzCheck.h"
#include "converters/models/ModelTable.h"
#include "platform/Trace.h"
#include "simulator/Simulation.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::SetTraceEnabled(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto options = sim::ParseSimulationArguments({"--simulate=" + text}, error);
    FUZZ_CHECK(options.has_value() == error.empty());
    if (!options) return 0;
    FUZZ_CHECK(options->enabled);

    // The interfaces the options ask for, without the report log (no files are written).
    sim::SimulationOptions setup = *options;
    setup.logFile.clear();
    if (setup.devices.size() > 32) return 0;
    sim::Simulation simulation(setup);
    const auto interfaces = simulation.backend().enumerate();
    FUZZ_CHECK(interfaces && interfaces->size() >= setup.devices.size());
    for (const auto& converter : simulation.converters()) FUZZ_CHECK(converter->name().size() <= FindModel(converter->model())->nameField.capacity);
    return 0;
}

// CPU cost of one SendCommand round trip (frame built, written, reply read and dispatched)
// against a simulated converter that answers at once. On a real converter the USB transfer
// of the 577-byte report and its reply takes about 10 ms at full speed; this is what the
// program itself adds.

#include "devicelink/DeviceDiscovery.h"
#include "converters/models/ControlPanelState.h"
#include "devicelink/Transactions.h"
#include "platform/Trace.h"
#include "simulator/KV6580Device.h"
#include "simulator/Simulation.h"

#include <benchmark/benchmark.h>

namespace {

void SendCommandRoundTrip(benchmark::State& bench) {
    platform::SetTraceEnabled(false);  // printing trace lines is not the cost measured
    sim::Simulation simulation;
    simulation.add<sim::KV6580Device>();
    ControlPanelState state;
    ScanDevices(simulation.backend(), state.deviceTable, IsConverterModel);
    state.selectedDevice = 1;
    OpenDevice(simulation.backend(), state.deviceTable[0]);
    uint8_t value = 0;
    for (auto _ : bench) {
        SendCommand(state, value ^= 1, 0xA5);
        benchmark::DoNotOptimize(state.replyBuffer.data());
    }
    if (state.replyBuffer[18] != 0xA0) bench.SkipWithError("no reply decoded");
    platform::SetTraceEnabled(true);
}

}  // namespace

BENCHMARK(SendCommandRoundTrip)->Unit(benchmark::kMicrosecond);

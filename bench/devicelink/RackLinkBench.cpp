// A rack on simulated full-speed links: N converters, each talked to by a thread of its own,
// 30 exchanges each (a 577-byte report out, the reply in), as korventa serves a rack. Each
// converter has its own USB endpoints, so N of them take the time of one: "floor_ratio" is the
// wall time over one converter's floor (11 ms per exchange), "late_us" how much later than
// its link says the slowest exchange ended on average, and "cpu_us_per_exchange" what the
// link's waiting costs the processor (a reader spinning before its reply shows here).

#include "devicelink/CommandFrame.h"
#include "platform/hid/SimulatedBackend.h"
#include "simulator/KV6580Device.h"
#include "simulator/LinkTiming.h"
#include "simulator/Simulation.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

double ProcessCpuUs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// A KV6580 command frame (aspect ratio): what the converter answers.
std::vector<uint8_t> Frame() {
    const CommandFrame frame = BuildCommandFrame(0xA5, 1);
    return {frame.bytes.begin(), frame.bytes.end()};
}

void BM_RackOnFullSpeedLinks(benchmark::State& state) {
    const int converters = static_cast<int>(state.range(0));
    const int exchanges = 30;
    const sim::LinkTiming link = sim::FullSpeedLink();
    const double floorMs = exchanges * duration<double, std::milli>(link.writeStall + link.replyDelay).count();
    double best = 0, cpu = 0;
    for (auto _ : state) {
        sim::Simulation simulation;
        std::vector<std::unique_ptr<platform::HidHandle>> handles;
        for (int i = 0; i < converters; ++i) {
            sim::DeviceSetup setup;
            setup.link = link;
            auto device = simulation.add<sim::KV6580Device>(setup);
            handles.push_back(simulation.backend().open(device->path(), platform::HidAccess::ReadWrite).handle);
        }
        const auto frame = Frame();
        std::vector<int> answered(static_cast<size_t>(converters), 0);
        const double cpuStart = ProcessCpuUs();
        const auto start = steady_clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < converters; ++i)
            threads.emplace_back([&, i] {
                std::vector<uint8_t> reply(256);
                for (int n = 0; n < exchanges; ++n) {
                    if (handles[static_cast<size_t>(i)]->write(frame, milliseconds(500)) != platform::IoStatus::Ok) return;
                    if (handles[static_cast<size_t>(i)]->read(reply, milliseconds(500)) > 0) ++answered[static_cast<size_t>(i)];
                }
            });
        for (auto& thread : threads) thread.join();
        const double wall = duration<double, std::milli>(steady_clock::now() - start).count();
        cpu = (ProcessCpuUs() - cpuStart) / (converters * exchanges);
        state.SetIterationTime(wall / 1000.0);
        for (const int n : answered)
            if (n != exchanges) state.SkipWithError("a converter did not answer every exchange");
        const double ratio = wall / floorMs;
        if (best == 0 || ratio < best) best = ratio;
    }
    state.counters["floor_ratio"] = best;
    state.counters["late_us"] = (best - 1.0) * floorMs * 1000.0 / exchanges;
    state.counters["cpu_us_per_exchange"] = cpu;
}
BENCHMARK(BM_RackOnFullSpeedLinks)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

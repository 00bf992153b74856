// korventa as a user runs it, timed from the start of the process to its end.
// - `list` with the three simulated converters and `set -d 1 output-format=1080p50`, over a
//   simulated link with USB full-speed timing (10 ms per 577-byte report out, 1 ms per reply).
//   The floor is what the link takes for the exchanges the run made, counted in its report
//   log; "floor_ratio" is the best run's wall time over that floor (goal: at most 1.10).
// - Start-up: `korventa --version` against `/bin/true`; "overhead_ms" is the difference of
//   the best runs (goal: under 20 ms).
// - `korventa inspect` of a 4 MiB package (two images of 2 MiB); "best_ms" is the best run's
//   wall time (goal: under 20 ms).


#include "bench/RunProgram.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

// What the full-speed link takes for the reports of a trace: 10 ms out, 1 ms in.
double LinkFloorMs(const std::string& trace) {
    const bench::TracedReports reports = bench::CountTracedReports(trace);
    return reports.out * 10.0 + reports.in * 1.0;
}

void RunAgainstFloor(benchmark::State& state, const std::vector<std::string>& command) {
    const std::string log = (std::filesystem::temp_directory_path() / "korventa-bench.log").string();
    double best = 0, floor = 0;
    for (auto _ : state) {
        std::filesystem::remove(log);
        std::vector<std::string> args = {KORVENTA_PROGRAM,
                                         "--simulate=kv4470:link=full,kv6581:link=full,kv6580:link=full", "--sim-log",
                                         log};
        args.insert(args.end(), command.begin(), command.end());
        const double wall = bench::RunProgramMs(args);
        if (wall < 0) {
            state.SkipWithError("korventa failed");
            break;
        }
        state.SetIterationTime(wall / 1000.0);
        floor = LinkFloorMs(log);
        const double ratio = wall / floor;
        if (best == 0 || ratio < best) best = ratio;
    }
    state.counters["floor_ms"] = floor;
    // The best run: the one least disturbed by other work on the machine.
    state.counters["floor_ratio"] = best;
}

void BM_List(benchmark::State& state) { RunAgainstFloor(state, {"list"}); }
BENCHMARK(BM_List)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_SetOutputFormat(benchmark::State& state) { RunAgainstFloor(state, {"set", "-d", "1", "output-format=1080p50"}); }
BENCHMARK(BM_SetOutputFormat)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_StartUp(benchmark::State& state) {
    double bestTool = 0, bestTrue = 0;
    for (auto _ : state) {
        const double tool = bench::RunProgramMs({KORVENTA_PROGRAM, "--version"});
        const double none = bench::RunProgramMs({"/bin/true"});
        if (tool < 0 || none < 0) {
            state.SkipWithError("a program failed");
            break;
        }
        state.SetIterationTime(tool / 1000.0);
        if (bestTool == 0 || tool < bestTool) bestTool = tool;
        if (bestTrue == 0 || none < bestTrue) bestTrue = none;
    }
    state.counters["true_ms"] = bestTrue;
    state.counters["korventa_ms"] = bestTool;
    state.counters["overhead_ms"] = bestTool - bestTrue;
}
void BM_Inspect4MiB(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "korventa-bench.fpk").string();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        auto text = [&](const char* value) {
            char field[32] = {};
            std::snprintf(field, sizeof field, "%s", value);
            file.write(field, sizeof field);
        };
        auto i32 = [&](int32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };  // little-endian host
        text("KORVENTA");
        text("bench");
        i32(1);
        i32(2);
        const std::vector<char> data(2 * 1024 * 1024, 0x5A);
        for (const char* name : {"Fpga_main", "mcu_app"}) {
            text(name);
            i32(1);
            i32(static_cast<int32_t>(data.size()));
            i32(0);
            file.write(data.data(), static_cast<std::streamsize>(data.size()));
        }
    }
    double best = 0;
    for (auto _ : state) {
        const double wall = bench::RunProgramMs({KORVENTA_PROGRAM, "inspect", path});
        if (wall < 0) {
            state.SkipWithError("korventa inspect failed");
            break;
        }
        state.SetIterationTime(wall / 1000.0);
        if (best == 0 || wall < best) best = wall;
    }
    state.counters["best_ms"] = best;
    std::filesystem::remove(path);
}
BENCHMARK(BM_Inspect4MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace

BENCHMARK_MAIN();

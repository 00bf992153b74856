// korventa on racks of N = 1, 5, 10 and 20 simulated converters (KV4470s on links with USB
// full-speed timing), each command a whole process, the sizes in turn within every iteration so
// that the ratios hold however fast the machine is at the moment.
// - For list, get --all, check --all FILE, set --all output-format=1080p50 and load --all FILE:
//   "wall_N" is the median wall time at N converters; "ratio_20" is wall_20 / wall_1 (goal: at
//   most 1.10: the converters are served side by side).
// - "silent_ratio" (get --all): one silent converter among 20, over its 500 ms limit plus
//   wall_1 (goal: at most 1.10).
// - "own_ms" (get --all): korventa's own cost at N = 1, the median of wall minus the link's
//   floor (what the exchanges of the run take on the link) minus /bin/true's (goal: at most
//   3 ms). (list asks the simulation's foreign interface whether it is a loader, 100 ms that
//   are no exchange of a converter, so it is not the command to take korventa's cost from.)
// - "peak_KiB" (list): the peak memory of list at N = 20 (goal: at most 8 MiB).
// KORVENTA_BENCH_PROGRAM names another korventa to time (an older build, to compare).

#include "bench/RunProgram.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

const int kSizes[] = {1, 5, 10, 20};

std::string Program() {
    const char* other = std::getenv("KORVENTA_BENCH_PROGRAM");
    return other && *other ? other : KORVENTA_PROGRAM;
}

// N KV4470s on full-speed links; `silentAt` (1-based) one that never answers.
std::string Rack(int n, int silentAt = 0) {
    std::string devices = "--simulate=";
    for (int k = 1; k <= n; ++k) devices += std::string(k > 1 ? "," : "") + "kv4470:link=full" + (k == silentAt ? ":silent" : "");
    return devices;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::filesystem::path SettingsFile() {
    const auto file = std::filesystem::temp_directory_path() / "korventa-rack-bench.ini";
    bench::RunProgram({Program(), "--simulate=kv4470", "save", file.string()});
    return file;
}

// What the full-speed link takes for the exchanges of one run: 10 ms out, 1 ms in.
double LinkFloorMs(const std::vector<std::string>& args) {
    const std::string log = (std::filesystem::temp_directory_path() / "korventa-rack-bench.log").string();
    std::vector<std::string> traced = {args.front(), args[1], "--sim-log", log};
    traced.insert(traced.end(), args.begin() + 2, args.end());
    bench::RunProgram(traced);
    const bench::TracedReports reports = bench::CountTracedReports(log);
    std::filesystem::remove(log);
    return reports.out * 10.0 + reports.in * 1.0;
}

struct Extras {
    bool silentAndOwn = false;  // silent_ratio and own_ms
    bool peak = false;          // peak_KiB
};

void RunRack(benchmark::State& state, const std::vector<std::string>& command, Extras extras = {}) {
    std::map<int, std::vector<double>> walls;
    std::vector<double> silent, own;
    long peak = 0;
    const auto args = [&](const std::string& rack) {
        std::vector<std::string> all = {Program(), rack};
        all.insert(all.end(), command.begin(), command.end());
        return all;
    };
    const double floor1 = extras.silentAndOwn ? LinkFloorMs(args(Rack(1))) : 0;
    for (auto _ : state) {
        double total = 0;
        for (const int n : kSizes) {
            const bench::ProgramRun run = bench::RunProgram(args(Rack(n)));
            if (run.wallMs < 0 || run.exitStatus != 0) {
                state.SkipWithError("korventa failed");
                return;
            }
            walls[n].push_back(run.wallMs);
            total += run.wallMs;
            if (extras.peak && n == 20) peak = std::max(peak, run.peakKiB);
        }
        if (extras.silentAndOwn) {
            silent.push_back(bench::RunProgram(args(Rack(20, 10))).wallMs);
            const double none = bench::RunProgram({"/bin/true"}).wallMs;
            own.push_back(walls[1].back() - floor1 - none);
        }
        state.SetIterationTime(total / 1000.0);
    }
    for (const int n : kSizes) state.counters["wall_" + std::to_string(n)] = Median(walls[n]);
    state.counters["ratio_20"] = Median(walls[20]) / Median(walls[1]);
    if (extras.silentAndOwn) {
        state.counters["silent_ratio"] = Median(silent) / (500.0 + Median(walls[1]));
        state.counters["own_ms"] = Median(own);
    }
    if (extras.peak) state.counters["peak_KiB"] = static_cast<double>(peak);
}

void BM_RackList(benchmark::State& state) { RunRack(state, {"list"}, {.peak = true}); }
BENCHMARK(BM_RackList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

void BM_RackGetAll(benchmark::State& state) { RunRack(state, {"get", "--all"}, {.silentAndOwn = true}); }
BENCHMARK(BM_RackGetAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

void BM_RackCheckAll(benchmark::State& state) { RunRack(state, {"check", "--all", SettingsFile().string()}); }
BENCHMARK(BM_RackCheckAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

void BM_RackSetAll(benchmark::State& state) { RunRack(state, {"set", "--all", "output-format=1080p50"}); }
BENCHMARK(BM_RackSetAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

void BM_RackLoadAll(benchmark::State& state) { RunRack(state, {"load", "--all", SettingsFile().string()}); }
BENCHMARK(BM_RackLoadAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

}  // namespace

BENCHMARK_MAIN();

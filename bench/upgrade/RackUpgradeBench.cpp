// korventa upgrade into a rack of simulated KV4470s on links with USB full-speed timing (10 ms
// per 577-byte report out, 1 ms per reply), run as a user runs it: the package into one
// converter (`korventa --simulate=kv4470:link=full:port=1-1 upgrade PACKAGE`), then into N
// (`upgrade --all PACKAGE` over N such converters on ports 1-1 to 1-N), both in each
// repetition so that the machine is the same for the two. "one_s" and "rack_s" are their wall
// times, "ratio" rack_s / one_s; the "min" row holds the best of the repetitions (goal: a ratio
// of at most 1.05, which needs the converters upgraded side by side). rack_s holds about 100 ms
// that one_s does not, whatever N: --all also asks each device under the converters' USB IDs
// that is no converter of the scan whether it answers from a loader, and the simulation
// always has one that never answers.
// The packages: one 256 KiB FPGA image; an MCU image and that FPGA image (the MCU image takes
// the converter's restart into its loader, the simulation's default 300 ms each way); and
// five images.

#include "bench/RunProgram.h"
#include "bench/upgrade/BenchPackage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

using bench::BenchImage;

constexpr uint32_t kKiB = 1024;
constexpr uint32_t kMcuAddr = 0x08004000;  // behind the 16 KiB loader

const std::vector<BenchImage> kFpga = {{"fpga", 256 * kKiB, 0}};
const std::vector<BenchImage> kMcuAndFpga = {{"MCU", 64 * kKiB, kMcuAddr}, {"fpga", 256 * kKiB, 0}};
// A whole release: the MCU's program (48 KiB) and its 16 KiB of tables, the main FPGA
// bitstream (256 KiB), a second bitstream of the scaler (128 KiB) and a 32 KiB colour table.
const std::vector<BenchImage> kFiveImages = {{"MCU program", 48 * kKiB, kMcuAddr},
                                             {"MCU tables", 16 * kKiB, 0x08010000},
                                             {"fpga main", 256 * kKiB, 0},
                                             {"fpga scaler", 128 * kKiB, 0x00040000},
                                             {"fpga colour table", 32 * kKiB, 0x00060000}};

// N KV4470s on full-speed links, on USB ports 1-1 to 1-N, and no other converter.
std::string Rack(int converters) {
    std::string simulate = "--simulate=";
    for (int k = 1; k <= converters; ++k)
        simulate += (k > 1 ? "," : "") + std::string("kv4470:link=full:port=1-") + std::to_string(k);
    return simulate;
}

bench::ProgramRun Upgrade(int converters, const std::string& package) {
    std::vector<std::string> args = {KORVENTA_PROGRAM, Rack(converters), "upgrade"};
    if (converters > 1) args.push_back("--all");
    args.push_back(package);
    return bench::RunProgram(args);
}

// False, with the benchmark skipped and why, when the run did not end in success.
bool Succeeded(benchmark::State& state, const bench::ProgramRun& run, int converters) {
    if (run.exitStatus == 0) return true;
    const std::string error = "korventa upgrade into " + std::to_string(converters) + " converter(s) " +
                              (run.wallMs < 0 ? "did not start" : "exited with status " + std::to_string(run.exitStatus));
    state.SkipWithError(error.c_str());
    return false;
}

// state.range(0): the converters of the rack.
void BM_RackUpgrade(benchmark::State& state, const std::vector<BenchImage>& images) {
    const int converters = static_cast<int>(state.range(0));
    const std::string package =
        (std::filesystem::temp_directory_path() / ("korventa_rack_bench_" + std::to_string(::getpid()) + ".fpk")).string();
    bench::WriteBenchPackage(package, images);
    for (auto _ : state) {
        const bench::ProgramRun one = Upgrade(1, package);
        if (!Succeeded(state, one, 1)) break;
        const bench::ProgramRun rack = Upgrade(converters, package);
        if (!Succeeded(state, rack, converters)) break;
        state.SetIterationTime(rack.wallMs / 1000.0);
        state.counters["one_s"] = one.wallMs / 1000.0;
        state.counters["rack_s"] = rack.wallMs / 1000.0;
        state.counters["ratio"] = rack.wallMs / one.wallMs;
    }
    std::remove(package.c_str());
}

double Least(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// Each repetition is one pair of runs; "min" is the best pair, the one least disturbed by
// other work on the machine.
void RackCase(benchmark::internal::Benchmark* bench, int converters) {
    bench->Arg(converters)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1)->Repetitions(3)->ComputeStatistics(
        "min", Least);
}

BENCHMARK_CAPTURE(BM_RackUpgrade, fpga, kFpga)->Apply([](auto* bench) { RackCase(bench, 8); });
BENCHMARK_CAPTURE(BM_RackUpgrade, mcu_fpga, kMcuAndFpga)->Apply([](auto* bench) { RackCase(bench, 8); });
BENCHMARK_CAPTURE(BM_RackUpgrade, five_images, kFiveImages)->Apply([](auto* bench) { RackCase(bench, 4); });

}  // namespace

BENCHMARK_MAIN();

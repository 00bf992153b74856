// korventa metrics as the timer runs it, over converters on links with USB full-speed timing
// (10 ms per 577-byte report out, 1 ms per reply): 20 converters against one, in the same run,
// alternating. "ratio" is the best 20-converter wall time over the best one-converter wall
// time (goal: at most 1.10, which needs the converters read side by side); "peak_mib" the
// largest resident set of a 20-converter run (goal: at most 8 MiB).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double wallMs = -1;
    double peakMib = 0;
};

Run Metrics(int converters, const std::string& dir) {
    std::string simulate = "--simulate=";
    for (int i = 0; i < converters; ++i) simulate += (i ? ",kv4470" : "kv4470") + std::string(":link=full");
    std::vector<std::string> args = {KORVENTA_PROGRAM, simulate, "metrics", "--textfile", dir};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    Run run;
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMib = usage.ru_maxrss / 1024.0;  // ru_maxrss is in KiB
    return run;
}

void BM_Metrics20AgainstOne(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "korventa-metrics-bench";
    std::filesystem::create_directories(dir);
    double bestOne = 0, bestTwenty = 0, peak = 0;
    for (auto _ : state) {
        const Run one = Metrics(1, dir.string());
        const Run twenty = Metrics(20, dir.string());
        if (one.wallMs < 0 || twenty.wallMs < 0) {
            state.SkipWithError("korventa metrics failed");
            break;
        }
        state.SetIterationTime(twenty.wallMs / 1000.0);
        if (bestOne == 0 || one.wallMs < bestOne) bestOne = one.wallMs;
        if (bestTwenty == 0 || twenty.wallMs < bestTwenty) bestTwenty = twenty.wallMs;
        if (twenty.peakMib > peak) peak = twenty.peakMib;
    }
    state.counters["one_ms"] = bestOne;
    state.counters["twenty_ms"] = bestTwenty;
    state.counters["ratio"] = bestOne > 0 ? bestTwenty / bestOne : 0;
    state.counters["peak_mib"] = peak;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Metrics20AgainstOne)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

// korventa watch over 20 converters on links with USB full-speed timing, at the default
// interval (5 s), for 15 s: "cpu_percent" is the processor time it used (user and system)
// over the wall time, in percent of one core (goal: at most 1).

#include <benchmark/benchmark.h>

#include <chrono>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

void BM_WatchIdle20(benchmark::State& state) {
    std::string simulate = "--simulate=";
    for (int i = 0; i < 20; ++i) simulate += (i ? ",kv4470" : "kv4470") + std::string(":link=full");
    std::vector<std::string> args = {KORVENTA_PROGRAM, simulate, "watch"};
    // posix_spawn wants a null-terminated array of mutable pointers; these point into the strings
    // of args, so args must stay unchanged while argv is in use.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    double percent = 0;
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Only standard output is discarded; what the program writes to standard error still
        // shows.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const auto start = std::chrono::steady_clock::now();
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            state.SkipWithError("korventa watch did not start");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(15));
        ::kill(pid, SIGINT);
        int status = 0;
        rusage usage{};
        // wait4 reaps this one child and fills in its own usage, so other processes the benchmark
        // has started don't count.
        wait4(pid, &status, 0, &usage);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The program has to handle SIGINT and exit with 0: if the signal itself ends it,
        // WIFEXITED is false and the run counts as failed.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("korventa watch did not stop cleanly");
            break;
        }
        const double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                           usage.ru_stime.tv_usec / 1e6;
        state.SetIterationTime(wall);
        // Both figures run from launch to exit, shutdown included: 0.15 s of processor time over
        // 15 s gives 1.
        percent = 100 * cpu / wall;
    }
    state.counters["cpu_percent"] = percent;
}
// One iteration, since each lasts at least 15 s; percent keeps only the last one's value.
BENCHMARK(BM_WatchIdle20)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

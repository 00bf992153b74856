// Upgrading a 256 KiB FPGA image over a simulated link that takes the time of USB full
// speed: one 64-byte packet per millisecond each way, so a 577-byte report takes 10 ms to
// go out and a 64-byte reply 1 ms to come back. The floor is 11 ms per report the device
// received; "floor_ratio" is the upgrade's wall time divided by that floor (best of the
// runs), "us_per_report" the wall time per report.
// The same upgrade by korventa, run as a user runs it (`korventa upgrade` of the package into a
// simulated converter on the same link, its reports counted once in a report log): its
// "floor_ratio", and "vs_tool_percent", how far that lies above the tool's (goal: within 1 %).

#include "bench/RunProgram.h"
#include "simulator/LinkTiming.h"
#include "simulator/LoaderSimulation.h"
#include "upgrade/core/ConverterUpgrade.h"
#include "upgrade/core/UpgradeProcedure.h"
#include "upgrade/core/UpgradeTool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <fcntl.h>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

class QuietUi : public flashlane::UpgradeUi {
public:
    void AppendLog(const std::string&, bool, bool) override {}
    void postToUiThread(std::function<void()>) override {}
    void setStatusText(const std::string&) override {}
    void setMcuVersionText(const std::string&) override {}
    void setFpgaVersionText(const std::string&) override {}
    std::string packagePathText() const override { return path; }
    void setPackagePathText(const std::string&) override {}
    void setProgressRange(int, int) override {}
    void setProgressPosition(int) override {}
    void setButtonEnabled(flashlane::LinkButton, bool) override {}
    void showMessage(const flashlane::UiMessage& message) override { shown = message.text; }
    void setIdFieldText(flashlane::IdField, const std::string&) override {}
    void focusAndSelectIdField(flashlane::IdField) override {}
    std::string path;
    std::string shown;
};

std::string WritePackage(size_t imageSize) {
    const std::string path = "/tmp/flashlane_bench_" + std::to_string(::getpid()) + ".fpk";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    auto i32 = [&](int32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };  // little-endian host
    char text[32] = "bench";
    file.write(text, 32);
    file.write(text, 32);
    i32(1);
    i32(1);
    char name[32] = "fpga";
    file.write(name, 32);
    i32(1);
    i32(static_cast<int32_t>(imageSize));
    i32(0);
    for (size_t i = 0; i < imageSize; ++i) file.put(static_cast<char>(i * 7));
    return path;
}

// Trace lines go to standard output: kept out of the benchmark's table.
class SilencedStdout {
public:
    SilencedStdout() {
        std::fflush(stdout);
        saved_ = ::dup(1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::close(null);
    }
    ~SilencedStdout() {
        std::fflush(stdout);
        ::dup2(saved_, 1);
        ::close(saved_);
    }

private:
    int saved_;
};

// state.range(0): the time of one packet in milliseconds (1: full speed; 0: the tool's
// own cost per report, with a device that answers at once).
// How late this machine wakes a thread from an 11 ms timed wait, on average: every report
// costs one such wait, so this much per report is the machine's, not the tool's.
double TimedWaitOvershoot() {
    std::mutex mutex;
    std::condition_variable never;
    std::unique_lock lock(mutex);
    double total = 0;
    const int waits = 50;
    for (int i = 0; i < waits; ++i) {
        const auto due = steady_clock::now() + milliseconds(11);
        while (steady_clock::now() < due) never.wait_until(lock, due);
        total += duration<double, std::micro>(steady_clock::now() - due).count();
    }
    return total / waits;
}

// The tool's best ratio at full speed, for korventa's comparison.
double g_toolRatio = 0;

void BM_FpgaUpgrade(benchmark::State& state) {
    const size_t imageSize = 256 * 1024;
    const auto packetTime = milliseconds(state.range(0));
    const std::string path = WritePackage(imageSize);
    double bestRatio = 0;
    for (auto _ : state) {
        sim::LoaderSimulation simulation;
        sim::BootloaderSetup setup;
        const sim::LinkTiming link = sim::FullSpeedLink(packetTime);
        setup.writeStall = link.writeStall;
        setup.replyDelay = link.replyDelay;
        setup.inputReportLength = 65;
        auto device = simulation.addBootloader(setup);
        QuietUi ui;
        ui.path = path;
        flashlane::UpgradeTool tool(simulation.backend(), ui);  // the program's timing
        tool.StartLinkWorkers();
        tool.OnConnect();

        const auto start = steady_clock::now();
        {
            SilencedStdout quiet;
            tool.OnUpgrade();
        }
        const auto wall = duration<double, std::milli>(steady_clock::now() - start).count();
        state.SetIterationTime(wall / 1000.0);
        if (ui.shown != "Upgrade success, please restart device" || device->images().size() != 1 ||
            device->images()[0].bytes.size() != imageSize) {
            state.SkipWithError("the upgrade did not succeed");
            break;
        }
        const double floor = device->framesReceived() * 11.0 * duration<double, std::milli>(packetTime).count();
        const double ratio = floor > 0 ? wall / floor : 0;
        if (bestRatio == 0 || ratio < bestRatio) bestRatio = ratio;
        state.counters["us_per_report"] = wall * 1000.0 / device->framesReceived();
        state.counters["reports"] = device->framesReceived();
        state.counters["floor_ms"] = floor;
    }
    // The best run: the one least disturbed by other work on the machine.
    state.counters["floor_ratio"] = bestRatio;
    state.counters["wait_overshoot_us"] = TimedWaitOvershoot();
    if (state.range(0) == 1) g_toolRatio = bestRatio;
    std::remove(path.c_str());
}
BENCHMARK(BM_FpgaUpgrade)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// state.range(0) converters, each with its own 256 KiB FPGA image, on full-speed links, each
// upgraded through its own ConverterUpgrade on a thread of its own. "vs_one" is the wall
// time over that of one converter alone in the same run (the goal: at most 1.05).
void BM_SideBySideFpgaUpgrade(benchmark::State& state) {
    const size_t imageSize = 256 * 1024;
    const int converters = static_cast<int>(state.range(0));
    const std::string path = WritePackage(imageSize);
    const auto runOnce = [&](int count) -> double {
        sim::LoaderSimulation simulation;
        sim::BootloaderSetup setup;
        const sim::LinkTiming link = sim::FullSpeedLink();
        setup.writeStall = link.writeStall;
        setup.replyDelay = link.replyDelay;
        std::vector<std::shared_ptr<sim::BootloaderDevice>> devices;
        for (int i = 0; i < count; ++i) devices.push_back(simulation.addBootloader(setup));
        std::vector<std::unique_ptr<flashlane::ConverterUpgrade>> upgrades;
        const auto interfaces = simulation.backend().enumerate().value_or(std::vector<platform::HidInterfaceInfo>{});
        for (const auto& info : interfaces) {
            auto upgrade = std::make_unique<flashlane::ConverterUpgrade>(simulation.backend());
            auto read = simulation.backend().open(info.path, platform::HidAccess::Read);
            auto write = simulation.backend().open(info.path, platform::HidAccess::Write);
            if (!read.handle || !write.handle) return -1;
            upgrade->link().connect(std::move(read.handle), std::move(write.handle), info.interfacePath);
            upgrades.push_back(std::move(upgrade));
        }
        const auto start = steady_clock::now();
        std::vector<std::thread> threads;
        for (auto& upgrade : upgrades)
            threads.emplace_back([&upgrade, &path] { flashlane::OnUpgrade(upgrade->context(), path); });
        for (auto& thread : threads) thread.join();
        const double wall = duration<double, std::milli>(steady_clock::now() - start).count();
        for (size_t i = 0; i < upgrades.size(); ++i)
            if (upgrades[i]->state().outcome.end != flashlane::UpgradeEnd::Done || devices[i]->images().size() != 1)
                return -1;
        return wall;
    };
    SilencedStdout quiet;
    double bestRatio = 0;
    for (auto _ : state) {
        const double one = runOnce(1);
        const double wall = runOnce(converters);
        if (one < 0 || wall < 0 || static_cast<int>(wall) == 0) {
            state.SkipWithError("an upgrade did not succeed");
            break;
        }
        state.SetIterationTime(wall / 1000.0);
        const double ratio = wall / one;
        if (bestRatio == 0 || ratio < bestRatio) bestRatio = ratio;
        state.counters["one_ms"] = one;
    }
    state.counters["vs_one"] = bestRatio;
    std::remove(path.c_str());
}
BENCHMARK(BM_SideBySideFpgaUpgrade)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_KorventaFpgaUpgrade(benchmark::State& state) {
    const size_t imageSize = 256 * 1024;
    const std::string path = WritePackage(imageSize);
    const std::string log = "/tmp/korventa_bench_" + std::to_string(::getpid()) + ".log";
    // The reports of the upgrade, counted once in a report log; the timed runs write none
    // (a log of every report is a diagnostic, not part of the upgrade).
    std::remove(log.c_str());
    const double counted =
        bench::RunProgramMs({KORVENTA_PROGRAM, "--simulate=kv4470:link=full", "--sim-log", log, "upgrade", "-d", "1", path});
    const int reports = bench::CountTracedReports(log).out;
    if (counted < 0 || reports == 0) state.SkipWithError("korventa upgrade did not succeed");
    double bestRatio = 0;
    for (auto _ : state) {
        const double wall = bench::RunProgramMs({KORVENTA_PROGRAM, "--simulate=kv4470:link=full", "upgrade", "-d", "1", path});
        if (wall < 0) {
            state.SkipWithError("korventa upgrade did not succeed");
            break;
        }
        state.SetIterationTime(wall / 1000.0);
        const double ratio = wall / (reports * 11.0);
        if (bestRatio == 0 || ratio < bestRatio) bestRatio = ratio;
    }
    state.counters["reports"] = reports;
    state.counters["floor_ratio"] = bestRatio;
    if (g_toolRatio > 0) state.counters["vs_tool_percent"] = (bestRatio / g_toolRatio - 1.0) * 100.0;
    std::remove(path.c_str());
    std::remove(log.c_str());
}
BENCHMARK(BM_KorventaFpgaUpgrade)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

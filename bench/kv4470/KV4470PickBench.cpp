// From the pick of a KV4470 in the main window to its status page shown, over a simulated link
// with USB full-speed timing (10 ms per 577-byte report out, 1 ms for the reply). The page
// shows after the check: four transactions and three 50 ms pauses, so the floor is
// 4 x 11 ms + 3 x 50 ms = 194 ms. "floor_ratio" is the best run's wall time over that floor.

#include "mainwindow/CTaviselDlg.h"
#include "panels/kv4470/CKV4470_Ststus.h"
#include "panels/kv4470/CMyKV4470.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"
#include "simulator/KV4470Device.h"
#include "simulator/LinkTiming.h"
#include "simulator/Simulation.h"
#include "widgets/CColorButton.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>

namespace {

using namespace std::chrono;

constexpr int kTransactions = 4;
constexpr int kPauses = 3;

double FloorMs() {
    const sim::LinkTiming link = sim::FullSpeedLink();
    return kTransactions * duration<double, std::milli>(link.writeStall + link.replyDelay).count() + kPauses * 50.0;
}

void BM_PickKV4470ToStatusPage(benchmark::State& state) {
    platform::SetTraceEnabled(false);  // printing trace lines is not the cost measured
    platform::ScopedMessageRecorder messages;
    double best = 0;
    for (auto _ : state) {
        sim::Simulation simulation;
        simulation.addForeignInterfaces();
        sim::DeviceSetup setup;
        setup.name = "Rack A";
        setup.link = sim::FullSpeedLink();
        auto device = simulation.add<sim::KV4470Device>(setup);
        CTaviselDlg window(simulation.backend());
        window.show();
        window.OnScan();

        const auto start = steady_clock::now();
        window.deviceButton(1)->click();
        const auto* panel = qobject_cast<CMyKV4470*>(window.currentPanel.data());
        const bool shown = panel && qobject_cast<CKV4470_Ststus*>(panel->currentPage()) && panel->currentPage()->isVisible();
        const double wall = duration<double, std::milli>(steady_clock::now() - start).count();
        state.SetIterationTime(wall / 1000.0);

        if (!shown || device->reportsReceived() != kTransactions || !messages.shown().empty() ||
            device->name() != "Rack A") {
            state.SkipWithError("the status page did not open after a full check");
            break;
        }
        const double ratio = wall / FloorMs();
        if (best == 0 || ratio < best) best = ratio;
    }
    state.counters["floor_ms"] = FloorMs();
    // The best run: the one least disturbed by other work on the machine.
    state.counters["floor_ratio"] = best;
    platform::SetTraceEnabled(true);
}
BENCHMARK(BM_PickKV4470ToStatusPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Start-up of the control panel (--simulate) against a bare Qt dialog of the same size, each
// started as a process of its own on a private Xvfb display until its window is mapped: wall
// time from launch to the map, CPU time and peak memory of the process by then. The counters
// are the medians of the runs and the ratios panel / bare dialog.
//
// Twice: with a D-Bus session bus of the benchmark's own, as a desktop session has one, and
// with none, as over `ssh -X`. Qt's accessibility bridge connects to the session bus when a
// program's first widget gets a text or a name: for the panel that is before its window maps,
// for the bare dialog (which names nothing) after. With no bus, libdbus first tries to start
// one (dbus-launch) in each program.

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Launch {
    double wallMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
    bool mapped = false;
};

// CPU time of the whole process so far (all its threads, ended ones too), to the nanosecond.
double CpuMsOfProcess(pid_t pid) {
    clockid_t clock{};
    timespec used{};
    if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &used) != 0) return 0;
    return used.tv_sec * 1e3 + used.tv_nsec / 1e6;
}

// The process's peak resident memory so far (VmHWM).
double PeakMiBOfProcess(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// An Xvfb server on the first free display from :90 on, for this program only.
class PrivateDisplay {
public:
    PrivateDisplay() {
        for (int n = 90; n < 120 && pid_ <= 0; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            struct stat st {};
            if (::stat(socket.c_str(), &st) == 0 || ::stat(lock.c_str(), &st) == 0) continue;
            name_ = ":" + std::to_string(n);
            pid_ = ::fork();
            if (pid_ == 0) {
                const int null = ::open("/dev/null", 1);
                ::dup2(null, 1);
                ::dup2(null, 2);
                ::execlp("Xvfb", "Xvfb", name_.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                         static_cast<char*>(nullptr));
                ::_exit(127);
            }
            for (int i = 0; i < 200 && !connection_; ++i) {
                ::usleep(25000);
                xcb_connection_t* c = xcb_connect(name_.c_str(), nullptr);
                if (xcb_connection_has_error(c)) {
                    xcb_disconnect(c);
                    continue;
                }
                connection_ = c;
            }
        }
        if (!connection_) return;
        // Every window that a client maps on the root is reported to us.
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~PrivateDisplay() {
        if (connection_) xcb_disconnect(connection_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const { return connection_ != nullptr; }

    // Starts `argv` with this display and waits (10 s at most) until it maps a top-level
    // window; the process is then ended and its resource use read.
    Launch run(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
        Launch launch;
        while (xcb_generic_event_t* stale = xcb_poll_for_event(connection_)) std::free(stale);
        const auto start = Clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("DISPLAY", name_.c_str(), 1);
            ::unsetenv("QT_QPA_PLATFORM");
            for (const auto& assignment : environment) {
                if (assignment.find('=') == std::string::npos)
                    ::unsetenv(assignment.c_str());  // a name alone: not set at all
                else
                    ::putenv(const_cast<char*>(assignment.c_str()));
            }
            const int null = ::open("/dev/null", 1);
            ::dup2(null, 1);
            ::dup2(null, 2);
            std::vector<char*> args;
            for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        const int fd = xcb_get_file_descriptor(connection_);
        while (!launch.mapped && Clock::now() - start < std::chrono::seconds(10)) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (!event) {
                fd_set readable;
                FD_ZERO(&readable);
                FD_SET(fd, &readable);
                timeval slice{0, 10000};
                ::select(fd + 1, &readable, nullptr, nullptr, &slice);
                continue;
            }
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (map->event == root_ && !map->override_redirect) launch.mapped = true;
            }
            std::free(event);
        }
        launch.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // The process is held where the map found it: what it does after the map (its first
        // paint) would otherwise count as far as the kill happens to reach.
        ::kill(child, SIGSTOP);
        launch.cpuMs = CpuMsOfProcess(child);
        launch.peakMiB = PeakMiBOfProcess(child);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        return launch;
    }

private:
    std::string name_;
    pid_t pid_ = -1;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

// A D-Bus session bus for the programs this benchmark starts (dbus-daemon, until the end).
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // The daemon prints its address on one line once it listens.
        pollfd ready{out[0], POLLIN, 0};
        char c = 0;
        while (::poll(&ready, 1, 5000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') address_ += c;
        ::close(out[0]);
        if (c != '\n') address_.clear();
    }
    ~PrivateSessionBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when no bus could be started.
    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void RunAgainstBareDialog(benchmark::State& state, bool sessionBus) {
    PrivateDisplay display;
    if (!display.ready()) {
        state.SkipWithError("no Xvfb display could be started");
        return;
    }
    const std::vector<std::string> panel = {KORVENTA_CONTROL_PANEL, "--simulate"};
    const std::vector<std::string> bare = {KORVENTA_BARE_DIALOG};
    std::vector<std::string> environment = {"QT_SCALE_FACTOR=1", "DBUS_SESSION_BUS_ADDRESS"};
    std::optional<PrivateSessionBus> bus;
    if (sessionBus) {
        bus.emplace();
        if (bus->address().empty()) {
            state.SkipWithError("no D-Bus session bus could be started (dbus-daemon)");
            return;
        }
        environment.back() = "DBUS_SESSION_BUS_ADDRESS=" + bus->address();
    }
    display.run(bare, environment);  // the first start of all reads the libraries from disk
    display.run(panel, environment);
    std::vector<double> wall[2], cpu[2], peak[2];
    for (auto _ : state) {
        double total = 0;
        int i = 0;
        for (const auto* argv : {&panel, &bare}) {
            const Launch launch = display.run(*argv, environment);
            if (!launch.mapped) {
                state.SkipWithError("a window was not mapped within 10 s");
                return;
            }
            wall[i].push_back(launch.wallMs);
            cpu[i].push_back(launch.cpuMs);
            peak[i].push_back(launch.peakMiB);
            total += launch.wallMs;
            ++i;
        }
        state.SetIterationTime(total / 1000.0);
    }
    state.counters["panel_wall_ms"] = Median(wall[0]);
    state.counters["bare_wall_ms"] = Median(wall[1]);
    state.counters["wall_ratio"] = Median(wall[0]) / Median(wall[1]);
    state.counters["panel_cpu_ms"] = Median(cpu[0]);
    state.counters["bare_cpu_ms"] = Median(cpu[1]);
    state.counters["cpu_ratio"] = Median(cpu[0]) / Median(cpu[1]);
    state.counters["panel_peak_MiB"] = Median(peak[0]);
    state.counters["bare_peak_MiB"] = Median(peak[1]);
    state.counters["peak_extra_MiB"] = Median(peak[0]) - Median(peak[1]);
}

// 31 pairs each: with 15 the medians moved the ratios by 0.03 from run to run on a busy machine.
constexpr int kPairs = 31;

void BM_StartupAgainstBareDialog(benchmark::State& state) { RunAgainstBareDialog(state, true); }
BENCHMARK(BM_StartupAgainstBareDialog)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPairs);

void BM_StartupWithoutSessionBus(benchmark::State& state) { RunAgainstBareDialog(state, false); }
BENCHMARK(BM_StartupWithoutSessionBus)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPairs);

}  // namespace

BENCHMARK_MAIN();

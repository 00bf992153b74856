// The devices in the trace: a DEV line when an interface shows up, a GONE line when it goes,
// from the enumeration or from a removal notice, never twice for one change.

#include "platform/hid/SimulatedBackend.h"
#include "platform/hid/TracingBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Never answers an output report; these tests need a device only to be present or absent.
class Quiet : public platform::SimulatedDevice {
public:
    std::vector<Reply> onOutputReport(std::span<const uint8_t>) override { return {}; }
};

// The three fixed numbers reappear in the expected DEV lines as "0483 5750 0002".
platform::HidInterfaceInfo Info(const std::string& path, const std::string& identity) {
    return {path, identity, 0x0483, 0x5750, 0x0002};
}

// The lines written since the last call, without their time column.
class TraceFile {
public:
    explicit TraceFile(const std::string& file) : file_(file) {}
    // Reads the file from the start each time and skips the lines counted before: after two lines
    // were returned, the next call begins with the third. Each line is thus handed out once, to
    // whichever caller asks first.
    std::vector<std::string> newLines() {
        std::ifstream in(file_);
        std::vector<std::string> lines;
        size_t number = 0;
        for (std::string line; std::getline(in, line); ++number)
            if (number >= read_) lines.emplace_back(platform::TraceLineWithoutTime(line));
        read_ = number;
        return lines;
    }

private:
    std::string file_;
    size_t read_ = 0;
};

TEST(TracingBackend, WritesADeviceWhenItComesAndGoneWhenItGoes) {
    const std::string file = (std::filesystem::temp_directory_path() / "tracing-backend-test.log").string();
    std::string error;
    auto trace = platform::ReportTrace::Open(file, error);
    ASSERT_TRUE(trace) << error;
    platform::SimulatedBackend backend;
    platform::TracingBackend traced(backend, trace);
    TraceFile lines(file);
    // Changes only the simulated backend; the DEV line is expected from the next enumeration
    // through traced.
    const auto plug = [&](const std::string& path, const std::string& identity) {
        backend.plug(Info(path, identity), std::make_shared<Quiet>());
    };
    const std::string devA = "DEV /dev/hidraw0 0483 5750 0002 a", devB = "DEV /dev/hidraw1 0483 5750 0002 b";

    // The lines written before the program's removal callback was called.
    std::vector<std::string> seenByCallback;
    std::unique_ptr<platform::HidBackend::Subscription> watch;

    // The steps build on each other, so their order matters. Until the removal notice step nobody
    // watches, and GONE lines come from comparing one listing with the next. Reusing a node for
    // identity "c" must give both lines, although the path is unchanged.
    const struct {
        const char* what;
        std::function<void()> act;  // then an enumeration, unless `enumerate` is false
        bool enumerate;
        std::vector<std::string> lines;
    } steps[] = {
        {"first listing", [&] {
             plug("/dev/hidraw0", "a");
             plug("/dev/hidraw1", "b");
         }, true, {devA, devB}},
        {"nothing changed", [] {}, true, {}},
        {"one went", [&] { backend.unplug("/dev/hidraw1"); }, true, {"GONE /dev/hidraw1"}},
        {"it came back", [&] { plug("/dev/hidraw1", "b"); }, true, {devB}},
        {"another device on a node", [&] {
             backend.unplug("/dev/hidraw0");
             plug("/dev/hidraw0", "c");
         }, true,
         {"GONE /dev/hidraw0", "DEV /dev/hidraw0 0483 5750 0002 c"}},
        {"a removal notice",
         [&] {
             // The callback takes the new lines itself, which is why this step expects none
             // afterwards. The subscription is kept outside the step and stays active for the
             // later ones.
             watch = traced.watchRemovals([&](const std::string&) {
                 for (auto& line : lines.newLines()) seenByCallback.push_back(line);
             });
             backend.unplug("/dev/hidraw1");
         },
         false, {}},
        {"the listing after it", [] {}, true, {}},
        {"a removal notice of an interface never listed",
         [&] {
             plug("/dev/hidraw5", "e");
             backend.unplug("/dev/hidraw5");
         },
         true, {}},
    };
    for (const auto& step : steps) {
        step.act();
        // Skipped for the removal notice, so its GONE line can only come from the notice; the
        // listing in the following step must not repeat it.
        if (step.enumerate) {
            ASSERT_TRUE(traced.enumerate());
        }
        // Taking the lines after each step keeps them from being counted in the next.
        EXPECT_EQ(lines.newLines(), step.lines) << step.what;
    }
    EXPECT_EQ(seenByCallback, std::vector<std::string>{"GONE /dev/hidraw1"});  // written before the program hears of it
    watch.reset();
    trace.reset();
    std::filesystem::remove(file);
}

}  // namespace

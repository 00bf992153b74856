// The trace on the hidapi path (over the stand-in hidapi library and a sysfs tree of its own):
// the same lines as on the simulated path, and a capture that replays the converter.

#include "platform/hid/HidapiBackend.h"
#include "platform/hid/TracingBackend.h"
#include "simulator/ReplaySimulation.h"
#include "tests/platform/ConverterNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;
using std::chrono::milliseconds;

std::vector<std::string> TraceLines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    double last = 0;
    for (std::string line; std::getline(in, line);) {
        // The time column: seconds since the start, never going back.
        const double time = std::strtod(line.c_str(), nullptr);
        EXPECT_GE(time, last) << line.substr(0, 40);
        last = time;
        lines.emplace_back(platform::TraceLineWithoutTime(line));
    }
    return lines;
}

TEST(HidapiTrace, TracesTheConverterAndItsReportsAndTheCaptureReplaysThem) {
    fakehid::Reset();
    fakehid::FakeSysfs sysfs;
    auto device = fakehid::PlugConverter(sysfs, 3);
    Bytes reply(255, 0);  // as the kernel hands it out: no report ID
    reply[0] = 0xA5;
    reply[1] = 0x6C;
    reply[17] = 0xA0;
    device->answer = [&](int, std::span<const uint8_t>) {
        return std::vector<fakehid::InputReport>{{reply, milliseconds(1)}};
    };
    Bytes frame(577, 0);
    frame[1] = 0xA5;
    frame[2] = 0x6C;
    frame[18] = 0xA0;
    const std::string file = testing::TempDir() + "hidapi-trace.log";

    std::string path;
    {
        platform::HidapiBackend hidapi(sysfs.root());
        std::string error;
        auto trace = platform::ReportTrace::Open(file, error);
        ASSERT_TRUE(trace) << error;
        platform::TracingBackend backend(hidapi, trace);
        const auto interfaces = backend.enumerate();
        ASSERT_TRUE(interfaces && interfaces->size() == 1);
        path = interfaces->front().path;
        backend.enumerate();  // the device is named once
        auto handle = backend.open(path, platform::HidAccess::ReadWrite).handle;
        ASSERT_TRUE(handle);
        ASSERT_EQ(handle->write(frame, milliseconds(500)), platform::IoStatus::Ok);
        std::array<uint8_t, 256> buffer{};
        ASSERT_EQ(handle->read(buffer, milliseconds(500)), 256);
    }
    Bytes read = reply;
    read.insert(read.begin(), 0);  // the report ID the handle puts in front
    const std::vector<std::string> expected = {
        "DEV " + path + " 0483 5750 0003 \\\\?\\hid#vid_0483&pid_5750#hidraw&0013&0&0000#{1-3:1.0}",
        platform::TraceReportText(platform::TraceDirection::Out, path, frame),
        platform::TraceReportText(platform::TraceDirection::In, path, read),
    };
    EXPECT_EQ(TraceLines(file), expected);

    // The capture holds what the replay needs: the node, its IDs and identity, and the answer.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto capture = sim::ReadCapture(text.str(), error);
    ASSERT_TRUE(capture) << error;
    sim::ReplaySimulation replay(*capture);
    const auto interfaces = replay.hid().enumerate();
    ASSERT_TRUE(interfaces && interfaces->size() == 1);
    EXPECT_EQ(platform::TraceDeviceText(interfaces->front()), expected[0]);
    auto handle = replay.hid().open(path, platform::HidAccess::ReadWrite).handle;
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->inputReportLength(), 256);
    ASSERT_EQ(handle->write(frame, milliseconds(100)), platform::IoStatus::Ok);
    std::array<uint8_t, 256> buffer{};
    ASSERT_EQ(handle->read(buffer, milliseconds(100)), 256);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), read.begin()));
    EXPECT_EQ(replay.unansweredText(), "");
}

// A write is traced for what became of it: refused and timed-out writes are no reports that
// went out, a late write is traced when it reaches the device, and the reply dropped while the
// handle settles it is an IN line marked dropped. The capture reader takes the marks so: only
// reports that reached the device are exchanges, and only reports the program read answer them.
TEST(HidapiTrace, TracesWhatBecameOfEachWrite) {
    fakehid::Reset();
    fakehid::FakeSysfs sysfs;
    auto device = fakehid::PlugConverter(sysfs, 3);
    device->writeStall = [](int report) { return milliseconds(report == 0 ? 300 : 0); };
    device->answer = [](int report, std::span<const uint8_t>) {
        return std::vector<fakehid::InputReport>{{Bytes(255, static_cast<uint8_t>(0xB0 + report)), milliseconds(5)}};
    };
    const std::string file = testing::TempDir() + "hidapi-marks.log";
    const auto frame = [](uint8_t value) { return Bytes(577, value); };

    std::string path;
    {
        platform::HidapiBackend hidapi(sysfs.root());
        std::string error;
        auto trace = platform::ReportTrace::Open(file, error);
        ASSERT_TRUE(trace) << error;
        platform::TracingBackend backend(hidapi, trace);
        const auto interfaces = backend.enumerate();
        ASSERT_TRUE(interfaces && interfaces->size() == 1);
        path = interfaces->front().path;
        auto handle = backend.open(path, platform::HidAccess::ReadWrite).handle;
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->write(frame(1), milliseconds(50)), platform::IoStatus::TimedOut);
        EXPECT_EQ(handle->write(frame(2), milliseconds(50)), platform::IoStatus::Failed);  // 1 is still stuck
        // Write 1 reaches the device at 300 ms; its reply is dropped 5 ms later.
        platform::IoStatus third = platform::IoStatus::Failed;
        for (int i = 0; i < 200 && third == platform::IoStatus::Failed; ++i) {
            std::this_thread::sleep_for(milliseconds(5));
            third = handle->write(frame(3), milliseconds(200));
        }
        ASSERT_EQ(third, platform::IoStatus::Ok);
        std::array<uint8_t, 256> buffer{};
        ASSERT_EQ(handle->read(buffer, milliseconds(500)), 256);
        EXPECT_EQ(buffer[1], 0xB1);  // the reply to 3, the device's second report
    }
    const Bytes dropped = [] {
        Bytes bytes(256, 0xB0);
        bytes[0] = 0;
        return bytes;
    }();
    Bytes answered(256, 0xB1);
    answered[0] = 0;
    using platform::TraceDirection, platform::TraceMark, platform::TraceReportText;
    const std::vector<std::string> reports = [&] {
        std::vector<std::string> lines = TraceLines(file);
        lines.erase(lines.begin());  // the DEV line
        // Write 3 was refused again and again while 1 settled: each refusal is a line of its own.
        const std::string refused = TraceReportText(TraceDirection::Out, path, frame(3), TraceMark::Failed);
        const auto refusals = std::count(lines.begin(), lines.end(), refused);
        EXPECT_GT(refusals, 0);
        lines.erase(std::remove(lines.begin(), lines.end(), refused), lines.end());
        return lines;
    }();
    const std::vector<std::string> expected = {
        TraceReportText(TraceDirection::Out, path, frame(1), TraceMark::TimedOut),
        TraceReportText(TraceDirection::Out, path, frame(2), TraceMark::Failed),
        TraceReportText(TraceDirection::Out, path, frame(1), TraceMark::Late),
        TraceReportText(TraceDirection::In, path, dropped, TraceMark::Dropped),
        TraceReportText(TraceDirection::Out, path, frame(3)),
        TraceReportText(TraceDirection::In, path, answered),
    };
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(expected[0].substr(0, path.size() + 14), "OUT " + path + " timed-out");
    EXPECT_EQ(expected[3].substr(0, path.size() + 12), "IN  " + path + " dropped");

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto capture = sim::ReadCapture(text.str(), error);
    ASSERT_TRUE(capture) << error;
    ASSERT_EQ(capture->devices.size(), 1u);
    const auto& exchanges = capture->devices[0].exchanges;
    ASSERT_EQ(exchanges.size(), 2u);
    EXPECT_EQ(exchanges[0].out, frame(1));
    EXPECT_TRUE(exchanges[0].in.empty());
    EXPECT_EQ(exchanges[1].out, frame(3));
    EXPECT_EQ(exchanges[1].in, std::vector<Bytes>{answered});
}

}  // namespace

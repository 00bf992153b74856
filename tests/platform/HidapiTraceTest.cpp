// The trace on the hidapi path (over the stand-in hidapi library and a sysfs tree of its own):
// the same lines as on the simulated path, and a capture that replays the converter.

#include "platform/hid/HidapiBackend.h"
#include "platform/hid/TracingBackend.h"
#include "simulator/ReplaySimulation.h"
#include "tests/platform/ConverterNode.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace

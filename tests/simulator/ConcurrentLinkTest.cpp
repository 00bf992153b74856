// Many simulated converters served at once, one thread each, on timed links (link=full): each
// gets exactly its own frames in order and answers each, and no converter's link runs faster
// than it says, whatever the others do (a device makes good its readers' late wake-ups on its
// own clock, never more). Run under ThreadSanitizer by the test script.

#include "devicelink/CommandFrame.h"
#include "simulator/KV6580Device.h"
#include "simulator/LinkTiming.h"
#include "simulator/Simulation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

TEST(ConcurrentLinks, EachConverterGetsItsOwnFramesAndKeepsItsOwnTiming) {
    constexpr int kConverters = 8;
    constexpr int kExchanges = 10;
    const sim::LinkTiming link = sim::FullSpeedLink();
    sim::Simulation simulation;
    std::vector<std::shared_ptr<sim::KV6580Device>> devices;
    std::vector<std::unique_ptr<platform::HidHandle>> handles;
    for (int i = 0; i < kConverters; ++i) {
        sim::DeviceSetup setup;
        setup.link = link;
        devices.push_back(simulation.add<sim::KV6580Device>(setup));
        handles.push_back(simulation.backend().open(devices.back()->path(), platform::HidAccess::ReadWrite).handle);
        ASSERT_NE(handles.back(), nullptr);
    }
    std::vector<int> answered(kConverters, 0);
    std::vector<steady_clock::duration> took(kConverters);
    std::vector<std::thread> threads;
    for (int i = 0; i < kConverters; ++i)
        threads.emplace_back([&, i] {
            std::vector<uint8_t> reply(256);
            const auto start = steady_clock::now();
            for (int n = 0; n < kExchanges; ++n) {
                // Converter i's aspect ratio: a value of its own in every frame.
                const CommandFrame frame = BuildCommandFrame(0xA5, static_cast<uint8_t>(i * 16 + n));
                if (handles[i]->write(frame.bytes, milliseconds(500)) != platform::IoStatus::Ok) return;
                if (handles[i]->read(reply, milliseconds(500)) > 0 && reply[18] == 0xA0) ++answered[i];
            }
            took[i] = steady_clock::now() - start;
        });
    for (auto& thread : threads) thread.join();

    const auto floor = kExchanges * (link.writeStall + link.replyDelay);
    for (int i = 0; i < kConverters; ++i) {
        EXPECT_EQ(answered[i], kExchanges) << "converter " << i;
        const auto frames = devices[i]->acceptedFrames();
        ASSERT_EQ(frames.size(), static_cast<size_t>(kExchanges)) << "converter " << i;
        for (int n = 0; n < kExchanges; ++n) EXPECT_EQ(frames[n][frame::kValue], i * 16 + n) << i << " " << n;
        EXPECT_EQ(devices[i]->settings().aspectRatio, i * 16 + kExchanges - 1);
        // Never faster than its link: at most one late wake-up's worth is made good.
        EXPECT_GE(took[i], floor - microseconds(250)) << "converter " << i;
    }
}

}  // namespace

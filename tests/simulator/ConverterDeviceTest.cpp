/*
 * Sends frames to the simulated converters and checks the replies byte by byte, along with the
 * state that the devices keep. The ConverterDevice tests call onOutputReport directly, so no
 * handle or waiting is involved and each reply is there when the call returns. The Simulation
 * tests go through an opened handle instead, and check what surrounds a device: the report log, a
 * log that cannot be written, and unplugging. Most checks read state left by the frames before
 * them, so the order of the frames within a test matters.
 */
#include "devicelink/CommandFrame.h"
#include "platform/hid/ReportTrace.h"
#include "simulator/KV4470Device.h"
#include "simulator/KV6580Device.h"
#include "simulator/KV6581Device.h"
#include "simulator/Simulation.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>

namespace {

using Frame = std::array<uint8_t, envelope::kReportSize>;

Frame Command(uint8_t command, uint8_t value) { return BuildCommandFrame(command, value).bytes; }

Frame Ext(uint8_t command, uint8_t value) { return BuildExtCommandFrame(command, value).bytes; }

// The size takes in the zero that c_str() puts at the end: "Rack A" goes out as seven bytes.
Frame Data(uint8_t command, const std::string& bytes) {
    return BuildDataFrame(command, {reinterpret_cast<const uint8_t*>(bytes.c_str()), bytes.size() + 1}).bytes;
}

// Gives the first reply alone, and an empty vector when the device stays silent. A test that
// indexes the result relies on there being a reply.
std::vector<uint8_t> Reply(sim::ConverterDevice& device, const Frame& frame) {
    auto replies = device.onOutputReport(frame);
    return replies.empty() ? std::vector<uint8_t>{} : replies[0].bytes;
}

// Each case spoils a fresh copy of a valid frame in one place, so a rejection can only come from
// that damage. The copy is a vector because two of the cases change the length, which a Frame
// cannot do.
TEST(ConverterDevice, BadFramesGetNoAnswer) {
    const std::vector<std::pair<const char*, std::function<void(std::vector<uint8_t>&)>>> damage = {
        {"checksum", [](auto& f) { f[530] ^= 1; }},
        {"end marker", [](auto& f) { f[532] = 0; }},
        {"short", [](auto& f) { f.pop_back(); }},
        {"long", [](auto& f) { f.push_back(0); }},
        {"magic", [](auto& f) { f[2] = 0x6D; }},
        {"fill", [](auto& f) { f[560] = 1; }},
    };
    sim::KV6580Device device;
    for (const auto& [what, spoil] : damage) {
        const Frame good = Command(0xA3, 1);
        std::vector<uint8_t> bad(good.begin(), good.end());
        spoil(bad);
        EXPECT_TRUE(device.onOutputReport(bad).empty()) << what;
    }
    EXPECT_EQ(device.reportsRejected(), static_cast<int>(damage.size()));
    EXPECT_EQ(device.settings().source, 0);  // nothing applied
    // The same command undamaged is taken by the same device, so it was the damage that kept the
    // source at 0, and six bad frames in a row did not upset the device.
    EXPECT_FALSE(Reply(device, Command(0xA3, 1)).empty());
    EXPECT_EQ(device.settings().source, 1);
}

TEST(ConverterDevice, KV4470AppliesItsCatalogueAndReportsIt) {
    sim::KV4470Device device;
    Reply(device, Command(0x51, 0x81));
    Reply(device, Command(0x52, 3));
    Reply(device, Command(0x58, 40));
    Reply(device, Command(0x5E, 1));
    Reply(device, Command(0x57, 2));  // keep as custom setting 2
    Reply(device, Data(0x5A, "Rack A"));
    // Asks for the state after all the changes. The settings come back from byte 22 on, so 0x51's
    // value is at 22, 0x52's at 23 and 0x58's at 28.
    const auto reply = Reply(device, Command(0x50, 0));
    ASSERT_EQ(reply.size(), sim::kConverterReportLength);
    EXPECT_EQ(reply[1], 0xA5);
    EXPECT_EQ(reply[2], 0x6C);
    EXPECT_EQ(reply[18], 0x50);
    EXPECT_EQ(reply[20], 44);
    EXPECT_EQ(reply[22], 0x81);
    EXPECT_EQ(reply[23], 3);
    EXPECT_EQ(reply[28], 40);
    // Eight characters, bytes 30 to 37: the six of the name and a '#' on either side.
    EXPECT_EQ(std::string(reply.begin() + 30, reply.begin() + 38), "#Rack A#");
    EXPECT_EQ(device.overlayItems()[2], 1);
    // The slot holds the output code set before 0x57 was sent, so that command must come after
    // 0x51 here.
    EXPECT_EQ(device.customSlot(2).outputCode, 0x81);

    // All eight settings in one frame. The reply to this very frame already carries them, in the
    // same order, at bytes 22 to 29.
    const uint8_t all[] = {0x05, 1, 2, 3, 1, 2, 50, 60};
    const Frame apply = BuildDataFrame(0x5B, all).bytes;
    const auto after = Reply(device, apply);
    for (size_t i = 0; i < sizeof all; ++i) EXPECT_EQ(after[22 + i], all[i]);
}

TEST(ConverterDevice, KV6581TakesExtendedAndLongFrames) {
    sim::KV6581Device device;
    Reply(device, Ext(0x81, 0x8C));
    Reply(device, Ext(0x89, 1));
    Frame bogus = Command(0x82, 1);  // a plain two-byte frame is not this model's
    Reply(device, bogus);
    const std::string name = "Truck 2";
    const Frame nameFrame = BuildLongDataFrame({reinterpret_cast<const uint8_t*>(name.c_str()), name.size() + 1}).bytes;
    Reply(device, nameFrame);
    const auto reply = Reply(device, Ext(0x80, 0));
    EXPECT_EQ(reply[18], 0x80);
    EXPECT_EQ(reply[21], 0x8C);
    // Still 0, although the plain frame above asked for 1.
    EXPECT_EQ(reply[23], 0);
    EXPECT_EQ(reply[29], 1);
    EXPECT_EQ(device.name(), "Truck 2");

    const uint8_t all[8] = {0x02, 1, 2, 1, 10, 20, 3, 0};
    const Frame settings = BuildLongSettingsFrame(all).bytes;
    const auto after = Reply(device, settings);
    EXPECT_EQ(after[21], 0x02);
    // Starts at 1 because the first setting comes back at byte 21 and the others one place further
    // on than a plain row would put them: all[1] is at 23 and all[7] at 29.
    for (size_t i = 1; i < 8; ++i) EXPECT_EQ(after[22 + i], all[i]);
}

TEST(ConverterDevice, DipSwitchesOffPcControlIgnoreWritesAndKV6580SaysSo) {
    sim::KV6580Device device;
    device.setName("Keep");
    device.setPcControl(false);
    Reply(device, Data(0xA1, "abc"));
    Reply(device, Command(0xA5, 1));
    // The query is answered even with PC control off. Byte 26 is 1 for as long as it is off, and
    // byte 25 stays 0 although the frame before sent 1.
    const auto reply = Reply(device, Command(0xA0, 0));
    EXPECT_EQ(reply[26], 1);
    EXPECT_EQ(reply[25], 0);
    EXPECT_EQ(device.name(), "Keep");
    device.setPcControl(true);
    EXPECT_EQ(Reply(device, Data(0xA1, "abc"))[26], 0);
    EXPECT_EQ(device.name(), "abc");
}

// A KV4470 keeps 65 name bytes; the others keep what their reply can carry, up to its end,
// where the name has no closing '#'.
TEST(ConverterDevice, EachModelKeepsAsMuchNameAsItsReplyHolds) {
    const std::string name(240, 'n');  // with its zero, still within the frames' length byte
    sim::KV4470Device kv4470;
    auto reply = Reply(kv4470, Data(0x5A, name));
    EXPECT_EQ(kv4470.name(), std::string(65, 'n'));
    EXPECT_EQ(reply[30], '#');
    // The 65 letters fill bytes 31 to 95, so the closing '#' is at 96.
    EXPECT_EQ(reply[31 + 65], '#');

    sim::KV6580Device kv6580;
    reply = Reply(kv6580, Data(0xA1, name));
    // The opening '#' is at 27 and the name starts at 28, which leaves 228 of the 240 letters, the
    // last of them in byte 255.
    EXPECT_EQ(kv6580.name(), std::string(256 - 28, 'n'));
    EXPECT_EQ(reply[27], '#');
    EXPECT_EQ(reply[255], 'n');

    sim::KV6581Device kv6581;
    const Frame longName = BuildLongDataFrame({reinterpret_cast<const uint8_t*>(name.c_str()), name.size() + 1}).bytes;
    reply = Reply(kv6581, longName);
    // This model's name starts at 31, three bytes later than the KV6580's, so only 225 letters
    // fit.
    EXPECT_EQ(kv6581.name(), std::string(256 - 31, 'n'));
    EXPECT_EQ(reply[30], '#');
    EXPECT_EQ(reply[255], 'n');
}

TEST(Simulation, LogsEveryReportInAndOut) {
    const std::string log = testing::TempDir() + "sim-log.txt";
    sim::SimulationOptions options;
    options.logFile = log;
    options.devices.push_back(sim::DeviceSetup{"kv6580"});
    sim::Simulation simulation(options);
    auto handle = simulation.hid().open(simulation.converters()[0]->path(), platform::HidAccess::ReadWrite).handle;
    ASSERT_NE(handle, nullptr);
    const Frame frame = Command(0xA0, 0);
    handle->write(frame, std::chrono::milliseconds(100));
    std::array<uint8_t, 256> buffer{};
    EXPECT_GT(handle->read(buffer, std::chrono::milliseconds(100)), 0);  // the reply is traced as it is read
    std::ifstream in(log);
    std::string out, reply;
    std::getline(in, out);
    std::getline(in, reply);
    out = platform::TraceLineWithoutTime(out);
    reply = platform::TraceLineWithoutTime(reply);
    EXPECT_EQ(out.rfind("OUT ", 0), 0u);
    EXPECT_NE(out.find(" 00 A5 6C 14 02 81 01 03"), std::string::npos);
    // One space stands before each of the 577 bytes, and one more between OUT and the path.
    EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 577 + 1);
    EXPECT_EQ(reply.rfind("IN ", 0), 0u);
}

TEST(Simulation, ALogWriteThatFailsIsReportedOnceAndTheDeviceGoesOn) {
    sim::SimulationOptions options;
    options.logFile = "/dev/full";  // opens, but every write fails: a full disk
    options.devices.push_back(sim::DeviceSetup{"kv6580"});
    sim::Simulation simulation(options);
    auto handle = simulation.hid().open(simulation.converters()[0]->path(), platform::HidAccess::ReadWrite).handle;
    ASSERT_NE(handle, nullptr);
    // Capturing starts after the opening, so the comparison below covers just what the three
    // writes print. It compares the whole text, so a second message would fail it.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(handle->write(Command(0xA0, 0), std::chrono::milliseconds(100)), platform::IoStatus::Ok);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, std::string(program_invocation_short_name) +
                        ": cannot write the report log /dev/full: No space left on device; no more reports are logged\n");
    std::array<uint8_t, 256> reply{};
    EXPECT_GT(handle->read(reply, std::chrono::milliseconds(100)), 0);  // the converter still answers
}

TEST(Simulation, UnplugFailsHandlesAndNotifies) {
    sim::Simulation simulation;
    auto device = simulation.add<sim::KV4470Device>();
    std::vector<std::string> removed;
    auto watch = simulation.backend().watchRemovals([&](const std::string& path) { removed.push_back(path); });
    auto handle = simulation.backend().open(device->path(), platform::HidAccess::ReadWrite).handle;
    device->unplugNow();
    // Checked with no wait in between: the callback has run by the time unplugNow returns.
    EXPECT_EQ(removed, std::vector<std::string>{device->path()});
    std::array<uint8_t, 256> buffer{};
    // An endless timeout on a handle opened before the unplugging. The -1 tells a lost device from
    // a mere lack of reports, which reads as 0.
    EXPECT_EQ(handle->read(buffer, std::chrono::milliseconds(-1)), -1);  // does not wait forever
    EXPECT_EQ(handle->write(Command(0x50, 0), std::chrono::milliseconds(100)), platform::IoStatus::Failed);
    EXPECT_TRUE(simulation.backend().enumerate()->empty());
}

}  // namespace

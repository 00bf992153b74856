/*
 * Feeds command frames straight into a simulated KV6581 and checks the state that its reply
 * carries, without going through a HID handle. Small builders turn a command, a name or a settings
 * block into raw frame bytes, and Reply hands them to the device and keeps the first answer. One
 * test damages sound frames, seals them again and shows that the device's state stays as it was.
 * The last one sets up the same device through the command-line options.
 */
#include "devicelink/CommandFrame.h"
#include "devicelink/ReportEnvelope.h"
#include "simulator/KV6581Device.h"
#include "simulator/Simulation.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace {

using Frame = std::array<uint8_t, envelope::kReportSize>;

Frame Ext(uint8_t command, uint8_t value) { return BuildExtCommandFrame(command, value).bytes; }

// The size plus one takes in the zero that c_str guarantees behind the text, so "New" goes out as
// four data bytes.
Frame LongName(const std::string& name) {
    return BuildLongDataFrame({reinterpret_cast<const uint8_t*>(name.c_str()), name.size() + 1}).bytes;
}

Frame LongSettings(const std::array<uint8_t, 8>& settings) {
    return BuildLongSettingsFrame(settings).bytes;
}

// Keeps only the first reply. A device that stays silent gives an empty vector, which has no byte
// to index.
std::vector<uint8_t> Reply(sim::KV6581Device& device, const Frame& frame) {
    auto replies = device.onOutputReport(frame);
    return replies.empty() ? std::vector<uint8_t>{} : replies[0].bytes;
}

// The reply's input format is the one at the input that feeds the SDI output.
TEST(KV6581Device, ReportsTheInputOfItsSource) {
    sim::KV6581Device device;
    device.setHdmiInputFormat(60);
    device.setAvInputFormat(4);
    // A new device has source 0, the HDMI input. Command 0x80 only asks for the state, while 0x82
    // switches the source first, so its own reply already shows the other input at byte 22.
    EXPECT_EQ(Reply(device, Ext(0x80, 0))[22], 60);
    EXPECT_EQ(Reply(device, Ext(0x82, 1))[22], 4);
    // The source is still 1 here, so the change from 4 to 6 must show without another switch.
    device.setAvInputFormat(6);
    EXPECT_EQ(Reply(device, Ext(0x80, 0))[22], 6);
    EXPECT_EQ(Reply(device, Ext(0x82, 0))[22], 60);
    EXPECT_EQ(Reply(device, Ext(0x82, 2))[22], 6) << "any source but HDMI is the AV input";
}

struct Spoil {
    const char* what;
    Frame frame;
    std::function<void(Frame&)> damage;
};

// A frame with a sound envelope but a wrong extended or long framing is not applied. It is
// answered all the same, with the full state, as an unknown command is.
TEST(KV6581Device, WrongFramingIsAnsweredButNotApplied) {
    // The length byte at 19 counts the data plus 4. These eight bytes go out as 12, hence 11 and
    // 13 for the wrong sizes below, and "New" with its zero goes out as 8.
    const std::array<uint8_t, 8> settings = {0x81, 1, 2, 1, 10, 20, 3, 1};
    const Spoil cases[] = {
        {"ext: first mark", Ext(0x82, 1), [](Frame& f) { f[18] = 0xC8; }},
        {"ext: second mark", Ext(0x82, 1), [](Frame& f) { f[19] = 0x00; }},
        {"ext: command again differs", Ext(0x82, 1), [](Frame& f) { f[20] = 0x83; }},
        {"ext: no marks at all", Ext(0x89, 1), [](Frame& f) { f[18] = 1, f[19] = f[20] = f[21] = 0; }},
        {"name: F9 mark", LongName("New"), [](Frame& f) { f[18] = 0xF8; }},
        {"name: 09 mark", LongName("New"), [](Frame& f) { f[20] = 0x08; }},
        {"name: no data", LongName("New"), [](Frame& f) { f[19] = 4; }},
        {"name: length below the length field's extra", LongName("New"), [](Frame& f) { f[19] = 2; }},
        {"name: length cuts off the zero", LongName("New"), [](Frame& f) { f[19] = 3 + 4; }},
        {"name: length runs past the zero", LongName("New"), [](Frame& f) { f[19] = 6 + 4; }},
        {"name: largest length byte", LongName("New"), [](Frame& f) { f[19] = 255; }},
        {"unknown sub-command", LongName("New"), [](Frame& f) { f[21] = 0x8C; }},
        {"settings: F9 mark", LongSettings(settings), [](Frame& f) { f[18] = 0; }},
        {"settings: seven bytes", LongSettings(settings), [](Frame& f) { f[19] = 11; }},
        {"settings: nine bytes", LongSettings(settings), [](Frame& f) { f[19] = 13; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::KV6581Device device;
        device.setName("Old");
        // The damage is done to a copy, because the sound frame is sent to the same device
        // afterwards.
        Frame bad = c.frame;
        c.damage(bad);
        // Without a new seal the damaged byte would also break the checksum, and the test would
        // show a refused envelope instead of a refused framing. The zero count of rejected reports
        // below confirms the difference.
        envelope::Seal(bad.data(), kFrameChecksumOffset);
        const auto reply = Reply(device, bad);
        ASSERT_EQ(reply.size(), sim::kConverterReportLength);
        EXPECT_EQ(reply[18], 0x80);
        EXPECT_EQ(std::string(reply.begin() + 30, reply.begin() + 35), "#Old#");
        EXPECT_EQ(device.name(), "Old");
        EXPECT_EQ(device.settings().sdiOutputSource, 0);
        EXPECT_EQ(device.settings().outputCode, 0);
        EXPECT_EQ(device.settings().freeze, 0);
        EXPECT_EQ(device.reportsRejected(), 0);

        // The undamaged frame is taken.
        Reply(device, c.frame);
        // Which field moves depends on the case: 0x82 sets the source, 0x89 the freeze, the long
        // name the name, and the settings frame the output code 0x81. This keeps a case from
        // passing merely because its frame has no effect at all.
        EXPECT_TRUE(device.name() != "Old" || device.settings().sdiOutputSource == 1 ||
                    device.settings().freeze == 1 || device.settings().outputCode == 0x81);
    }
}

TEST(KV6581Device, SimulateOptionsSetTheTwoInputs) {
    std::string error;
    const auto options = sim::ParseSimulationArguments({"prog", "--simulate=KV6581:hdmi=255:av=3"}, error);
    ASSERT_TRUE(options) << error;
    sim::Simulation simulation(*options);
    // The cast is unchecked and holds only because the argument names a KV6581 as the first
    // device.
    auto device = std::static_pointer_cast<sim::KV6581Device>(simulation.converters().at(0));
    EXPECT_EQ(Reply(*device, Ext(0x80, 0))[22], 255);
    EXPECT_EQ(Reply(*device, Ext(0x82, 1))[22], 3);

    // The two input options belong to the KV6581 alone, need a value, and take one byte: 255
    // passes above, 256 does not.
    for (const char* arg : {"--simulate=kv4470:hdmi=60", "--simulate=kv6580:av=1", "--simulate=kv6581:hdmi=256",
                            "--simulate=kv6581:av", "--simulate=kv6581:hdmi=x"}) {
        EXPECT_FALSE(sim::ParseSimulationArguments({"prog", arg}, error)) << arg;
    }
}

}  // namespace

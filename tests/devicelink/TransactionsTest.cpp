/*
 * Runs command and reply transactions against simulated converters, then checks the name field
 * reader and the format index table on plain data. The fixture pairs a simulation with a link
 * owner: a test plugs a device into the first, then scans, selects and opens it through the
 * second. Where a test needs the status code, it calls WriteReport and ReadReply itself instead of
 * SendCommand. A reply lands in state.replyBuffer, and an accepted one also reaches decodeReply,
 * whose recorded calls show what was decoded.
 */
#include "devicelink/CommandFrame.h"
#include "devicelink/DeviceDiscovery.h"
#include "devicelink/DeviceSelection.h"
#include "converters/models/ModelTable.h"
#include "devicelink/FormatIndexTable.h"
#include "devicelink/ReplyDispatch.h"
#include "devicelink/Transactions.h"
#include "simulator/KV4470Device.h"
#include "simulator/KV6580Device.h"
#include "simulator/KV6581Device.h"
#include "simulator/Simulation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A link owner that knows the three full-state replies and records which were handed to it.
struct RecordingLink : DeviceLinkState, DeviceSelection {
    // Holds copies, so an entry survives later reads that overwrite replyBuffer.
    std::vector<std::pair<uint8_t, ReplyBuffer>> calls;
    platform::HidHandle* linkHandle() override { return selectedHandle(); }
    bool decodeReply(uint8_t command, const ReplyBuffer& reply) override {
        // Refusing a command here makes DispatchReply return false, as the 0x51 case below
        // expects.
        if (command != 0x50 && command != 0x80 && command != 0xA0) return false;
        calls.emplace_back(command, reply);
        return true;
    }
};

class Transactions : public testing::Test {
protected:
    sim::Simulation sim;
    RecordingLink state;
    std::vector<std::pair<uint8_t, ReplyBuffer>>& decoded = state.calls;

    // Scans, selects device 1 and opens it.
    void selectFirst() {
        // A failed ASSERT in this helper leaves the helper, not the calling test, which carries on
        // marked as failed.
        ASSERT_GE(ScanDevices(sim.backend(), state.deviceTable, IsConverterModel), 1);
        // The selection counts from 1 and the table from 0, so 1 means deviceTable[0] and 0 means
        // no device.
        state.selectedDevice = 1;
        ASSERT_EQ(OpenDevice(sim.backend(), state.deviceTable[0]), 0);
        ASSERT_NE(state.selectedHandle(), nullptr);
    }
};

TEST_F(Transactions, NothingIsSentWithoutASelectedOpenDevice) {
    auto device = sim.add<sim::KV6580Device>();
    ScanDevices(sim.backend(), state.deviceTable, IsConverterModel);
    SendCommand(state, 0, 0xA0);  // nothing selected
    state.selectedDevice = 1;     // selected, but not opened
    SendCommand(state, 0, 0xA0);
    EXPECT_EQ(device->reportsReceived(), 0);
    EXPECT_TRUE(decoded.empty());
}

TEST_F(Transactions, EachModelReplyGoesToItsDecoder) {
    struct Case {
        // Deferred, because the device must join the simulation that is swapped in for its case.
        std::function<void()> plug;
        uint8_t command;
        bool extended;
    };
    const Case cases[] = {
        {[&] { sim.add<sim::KV4470Device>(); }, 0x50, false},
        {[&] { sim.add<sim::KV6581Device>(); }, 0x80, true},
        {[&] { sim.add<sim::KV6580Device>(); }, 0xA0, false},
    };
    for (const auto& c : cases) {
        sim::Simulation fresh;
        // Each case starts with an empty simulation; the previous one moves into `fresh` and is
        // destroyed when this iteration ends.
        std::swap(sim, fresh);
        decoded.clear();
        c.plug();
        selectFirst();
        if (c.extended)
            SendExtCommand(state, 0, c.command);
        else
            SendCommand(state, 0, c.command);
        ASSERT_EQ(decoded.size(), 1u);
        EXPECT_EQ(decoded[0].first, c.command);
        EXPECT_EQ(state.replyBuffer[1], 0xA5);
        // Drops this case's table entries before its simulation is swapped out.
        state.deviceTable = {};
    }
}

TEST_F(Transactions, WrongMagicAndUnknownCommandsDecodeNothing) {
    sim::DeviceSetup setup;
    setup.faults.wrongMagic = true;
    sim.add<sim::KV4470Device>(setup);
    selectFirst();
    EXPECT_EQ(WriteReport(state.selectedHandle(), std::array<uint8_t, 577>{}.data(), 577), kIoOk);
    const CommandFrame frame = BuildCommandFrame(0x50, 0);
    ASSERT_EQ(WriteReport(state.selectedHandle(), frame.bytes.data(), 577), kIoOk);
    EXPECT_EQ(ReadReply(state.selectedHandle(), state), kIoOk);  // read, but not decoded
    EXPECT_EQ(state.replyBuffer[2], 0x6D);
    EXPECT_TRUE(decoded.empty());

    // The magic is right this time, so the command byte [18] alone causes the refusal.
    state.replyBuffer = {};
    state.replyBuffer[1] = 0xA5;
    state.replyBuffer[2] = 0x6C;
    state.replyBuffer[18] = 0x51;
    EXPECT_FALSE(DispatchReply(state));
}

TEST_F(Transactions, ASilentDeviceTimesOutWithinTheLimitAndLeavesZeros) {
    sim::DeviceSetup setup;
    setup.faults.silent = true;
    sim.add<sim::KV6580Device>(setup);
    selectFirst();
    // A non-zero fill proves that the zeros found below come from the failed read clearing the
    // buffer.
    state.replyBuffer.fill(0x77);
    const CommandFrame frame = BuildCommandFrame(0xA0, 0);
    ASSERT_EQ(WriteReport(state.selectedHandle(), frame.bytes.data(), 577), kIoOk);
    const auto start = Clock::now();
    EXPECT_EQ(ReadReply(state.selectedHandle(), state), kIoTimedOut);
    EXPECT_LT(Clock::now() - start, milliseconds(900));
    for (uint8_t b : state.replyBuffer) ASSERT_EQ(b, 0);
    EXPECT_EQ(ReadReply(nullptr, state), kIoNullHandle);
}

TEST_F(Transactions, ALateReplyIsNeverTakenForTheNextCommand) {
    sim::DeviceSetup setup;
    setup.faults.replyDelay = milliseconds(600);
    auto device = sim.add<sim::KV6580Device>(setup);
    selectFirst();
    SendCommand(state, 0x0D, 0xA2);  // its reply comes after the read gave up
    EXPECT_TRUE(decoded.empty());
    // The read gives up at about 500 ms and the reply is due at 600 ms, so after 200 ms more it
    // has been queued for about 100 ms.
    std::this_thread::sleep_for(milliseconds(200));  // now the late reply is waiting
    device->setFaults({});
    SendCommand(state, 1, 0xA5);
    // A count of one could still be the stale reply, so byte [25] is compared with the value 1
    // that the second command sent.
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].second[25], 1);  // aspect ratio of the second command
}

TEST_F(Transactions, AStuckWriteHoldsTheCallerNoLongerThanTheLimit) {
    sim::DeviceSetup setup;
    setup.faults.writeStall = milliseconds(1500);
    auto device = sim.add<sim::KV6580Device>(setup);
    selectFirst();
    const CommandFrame frame = BuildCommandFrame(0xA0, 0);
    const auto start = Clock::now();
    EXPECT_EQ(WriteReport(state.selectedHandle(), frame.bytes.data(), 577), kIoTimedOut);
    EXPECT_EQ(WriteReport(state.selectedHandle(), frame.bytes.data(), 577), kIoTimedOut);  // refused: still stuck
    // Two full 500 ms waits would take 1000 ms, so staying under 900 shows the second write was
    // refused without its own wait. It is also well inside the 1500 ms stall.
    EXPECT_LT(Clock::now() - start, milliseconds(900));
    EXPECT_EQ(device->reportsReceived(), 0);  // still held in the kernel, the second never sent
}

TEST_F(Transactions, AVanishedDeviceFailsQuietly) {
    sim::DeviceSetup setup;
    setup.faults.unplugAfter = 1;
    sim.add<sim::KV6581Device>(setup);
    selectFirst();
    const auto start = Clock::now();
    SendExtCommand(state, 0, 0x80);
    SendExtCommand(state, 0, 0x80);
    // Two commands that each used up a 500 ms write and a 500 ms read would need 2000 ms.
    EXPECT_LT(Clock::now() - start, milliseconds(1200));
    EXPECT_TRUE(decoded.empty());
}

TEST(NameField, Rules) {
    ReplyBuffer reply{};
    EXPECT_EQ(ReadNameField(reply, 30), std::nullopt);  // no opening '#'
    reply[30] = '#';
    reply[31] = '#';
    // Two adjacent '#' give a present but empty name, unlike the nullopt of a missing field.
    EXPECT_EQ(ReadNameField(reply, 30), u"");
    reply[31] = 'a';
    reply[32] = 0xE9;
    reply[33] = '#';
    EXPECT_EQ(ReadNameField(reply, 30), u"a\u00e9");
    reply[32] = 0x80;  // bytes read in the code page that names are sent in
    EXPECT_EQ(ReadNameField(reply, 30), u"a\u20ac");
    reply.fill('x');
    reply[30] = '#';
    // The name starts at [31], so without a closing '#' it has 256 - 31 = 225 characters; the
    // optional third argument caps it at 65 below.
    EXPECT_EQ(ReadNameField(reply, 30)->size(), kReplyBufferSize - 31);  // ends with the buffer
    EXPECT_EQ(ReadNameField(reply, 30, 65)->size(), 65u);
    reply.fill('#');
    // The opening '#' is the last byte, so the name would start at 256, past the buffer, and comes
    // back empty.
    EXPECT_EQ(ReadNameField(reply, 255), u"");
}

TEST(FormatIndex, BothDirections) {
    EXPECT_EQ(FormatRowForCode(FormatColumn::KV4470, 0x85), 8);
    // The same code can sit in different rows per column: 0x8C is row 23 here and row 19 for the
    // KV6581.
    EXPECT_EQ(FormatRowForCode(FormatColumn::KV4470, 0x8C), 23);
    EXPECT_EQ(FormatRowForCode(FormatColumn::KV6581, 0x8C), 19);
    EXPECT_EQ(FormatRowForCode(FormatColumn::KV6581, 0x10), std::nullopt);
    EXPECT_EQ(FormatCodeForRow(FormatColumn::KV4470, 22), 0x0F);
    EXPECT_EQ(FormatCodeForRow(FormatColumn::KV6581, 22), 0x8E);
    EXPECT_EQ(FormatCodeForRow(FormatColumn::KV4470, 24), std::nullopt);
    // This holds only while no code repeats within a column, and the dereference needs a code in
    // both columns for each row.
    for (uint8_t row = 0; row < kFormatIndexRows; ++row)  // every code finds its own row again
        for (auto column : {FormatColumn::KV4470, FormatColumn::KV6581})
            EXPECT_EQ(FormatRowForCode(column, *FormatCodeForRow(column, row)), row);
}

}  // namespace

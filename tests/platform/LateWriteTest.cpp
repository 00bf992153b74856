// A write that outlives its time limit, through the hidapi backend over the stand-in library:
// its reply, whenever it comes, must neither answer a later command nor cost a later command
// its own reply.

#include "devicelink/Transactions.h"
#include "platform/hid/HidapiBackend.h"
#include "tests/platform/ConverterNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using platform::IoStatus;

constexpr size_t kSequenceOffset = 17;  // where a command carries its sequence number (2 bytes)
constexpr size_t kEchoOffset = 18;      // where the echo device's reply repeats it (report ID dropped)

std::array<uint8_t, 577> CommandWithSequence(int sequence) {
    std::array<uint8_t, 577> frame{};
    frame[kSequenceOffset] = static_cast<uint8_t>(sequence >> 8);
    frame[kSequenceOffset + 1] = static_cast<uint8_t>(sequence);
    return frame;
}

// The sequence number in a reply read through the handle (byte 0 is the report ID).
int EchoedSequence(const std::vector<uint8_t>& reply) {
    return reply[kEchoOffset + 1] << 8 | reply[kEchoOffset + 2];
}

int SentSequence(const std::vector<uint8_t>& report) {
    return report[kSequenceOffset] << 8 | report[kSequenceOffset + 1];
}

// Answers every report by repeating its sequence number, after `delay(report)`.
void MakeEchoDevice(fakehid::Device& device, std::function<milliseconds(int report)> delay) {
    device.answer = [delay](int report, std::span<const uint8_t> bytes) {
        std::vector<uint8_t> reply(255, 0);
        reply[0] = 0xA5;
        reply[1] = 0x6C;
        reply[kEchoOffset] = bytes[kSequenceOffset];
        reply[kEchoOffset + 1] = bytes[kSequenceOffset + 1];
        return std::vector<fakehid::InputReport>{{reply, delay(report)}};
    };
}

class LateWrite : public testing::Test {
protected:
    fakehid::FakeSysfs sysfs;
    std::optional<platform::HidapiBackend> backend;

    void SetUp() override {
        fakehid::Reset();
        backend.emplace(sysfs.root());
    }

    std::unique_ptr<platform::HidHandle> open(const fakehid::Device& device) {
        return std::move(backend->open(device.path(), platform::HidAccess::ReadWrite).handle);
    }
};

// One command as a transaction sends it: waiting input dropped, the report written, its reply
// read.
struct Exchange {
    IoStatus write = IoStatus::Failed;
    Clock::duration took{};
    std::vector<uint8_t> reply;  // empty when the write did not complete or nothing came

    static Exchange Run(platform::HidHandle& handle, int sequence, milliseconds writeLimit) {
        Exchange exchange;
        const auto start = Clock::now();
        handle.discardPendingInput();
        const auto frame = CommandWithSequence(sequence);
        exchange.write = handle.write(frame, writeLimit);
        exchange.took = Clock::now() - start;
        if (exchange.write != IoStatus::Ok) return exchange;
        std::vector<uint8_t> buffer(256, 0);
        const int got = handle.read(buffer, kReadLimit);
        if (got > 0) exchange.reply.assign(buffer.begin(), buffer.begin() + got);
        return exchange;
    }
};

// Command 1's write is held up 800 ms and times out after 500; the device answers each report
// `replyDelay` after taking it. Command 2 is sent `later` after write 1 has ended (again and
// again while the handle refuses it) and its write is held up `nextStall`.
struct LateCase {
    int replyDelay;
    int later;
    int nextStall;
};

struct LateOutcome {
    IoStatus first = IoStatus::Ok;
    Clock::duration longestRefusal{};
    int refusals = 0;
    std::optional<Exchange> second;   // the attempt that was taken
    milliseconds secondSentAt{};      // from write 1's end
    std::vector<int> received;        // sequence numbers that reached the device
};

constexpr milliseconds kFirstStall{800};

LateOutcome RunLateCase(const LateCase& c, platform::HidHandle& handle, fakehid::Device& device) {
    LateOutcome outcome;
    const auto start = Clock::now();
    outcome.first = Exchange::Run(handle, 1, kWriteLimit).write;
    const auto firstEnded = start + kFirstStall;
    std::this_thread::sleep_until(firstEnded + milliseconds(c.later));
    for (;;) {
        const auto attempt = Clock::now();
        Exchange exchange = Exchange::Run(handle, 2, kWriteLimit);
        if (exchange.write != IoStatus::Failed || attempt - firstEnded > milliseconds(2000)) {
            outcome.second = exchange;
            outcome.secondSentAt = std::chrono::duration_cast<milliseconds>(attempt - firstEnded);
            break;
        }
        ++outcome.refusals;
        outcome.longestRefusal = std::max(outcome.longestRefusal, exchange.took);
        std::this_thread::sleep_for(milliseconds(2));
    }
    for (const auto& report : device.received()) outcome.received.push_back(SentSequence(report));
    return outcome;
}

TEST_F(LateWrite, SettlesBeforeTheNextCommandGoesOut) {
    std::vector<LateCase> cases;
    for (int replyDelay : {0, 1, 5, 100, 300})
        for (int later : {0, 100, 400})
            for (int nextStall : {0, 450}) cases.push_back({replyDelay, later, nextStall});

    // The cases take seconds each, most of it waiting: they run side by side, one converter each.
    std::vector<std::shared_ptr<fakehid::Device>> devices;
    std::vector<std::unique_ptr<platform::HidHandle>> handles;
    for (size_t i = 0; i < cases.size(); ++i) {
        auto device = fakehid::PlugConverter(sysfs, static_cast<int>(i) + 1);
        const LateCase c = cases[i];
        device->writeStall = [c](int report) { return report == 0 ? kFirstStall : milliseconds(c.nextStall); };
        MakeEchoDevice(*device, [c](int) { return milliseconds(c.replyDelay); });
        handles.push_back(open(*device));
        ASSERT_NE(handles.back(), nullptr);
        devices.push_back(std::move(device));
    }
    std::vector<LateOutcome> outcomes(cases.size());
    {
        std::vector<std::jthread> runs;
        for (size_t i = 0; i < cases.size(); ++i)
            runs.emplace_back([&, i] { outcomes[i] = RunLateCase(cases[i], *handles[i], *devices[i]); });
    }

    for (size_t i = 0; i < cases.size(); ++i) {
        const LateCase& c = cases[i];
        const LateOutcome& o = outcomes[i];
        SCOPED_TRACE(testing::Message() << "reply delay " << c.replyDelay << " ms, next command " << c.later
                                        << " ms later, next write held up " << c.nextStall << " ms");
        EXPECT_EQ(o.first, IoStatus::TimedOut);
        // Refused as a stuck write is refused: at once, without reaching the device.
        EXPECT_LT(o.longestRefusal, milliseconds(100)) << o.refusals << " refusals";
        EXPECT_EQ(o.received, (std::vector<int>{1, 2}));
        if (!o.second || o.second->write != IoStatus::Ok) {
            ADD_FAILURE() << "command 2 was never taken";
            continue;
        }
        // Its own reply, not the one to write 1, and not lost to the drop of that one.
        if (o.second->reply.empty()) {
            ADD_FAILURE() << "the reply to command 2 was lost (sent " << o.secondSentAt.count()
                          << " ms after write 1 ended)";
            continue;
        }
        EXPECT_EQ(EchoedSequence(o.second->reply), 2) << "sent " << o.secondSentAt.count() << " ms after write 1 ended";
        // The handle takes commands again once write 1's reply has been dropped, or at the
        // latest when a reply would have timed out (with room for a loaded machine: the
        // times are counted from when write 1 was due to end).
        EXPECT_LE(o.secondSentAt, milliseconds(std::max(c.later, 500) + 500));
        if (c.replyDelay >= 100) {
            EXPECT_LE(o.secondSentAt, milliseconds(std::max(c.later, c.replyDelay) + 200));
        }
    }
    EXPECT_EQ(fakehid::OverlappingCalls(), 0) << "hidapi calls on one device overlapped";
}

// Hundreds of commands, some of whose writes outlive their limit, to an echo device with
// varying reply times: every reply read answers the command that was sent just before it.
TEST_F(LateWrite, UnderRandomStallsEveryReplyAnswersItsOwnCommand) {
    constexpr int kCommands = 300;
    constexpr milliseconds kLimit{30};
    std::mt19937 random(2126);
    std::vector<milliseconds> stalls, delays;
    for (int i = 0; i < kCommands; ++i) {
        const bool heldUp = random() % 8 == 0;
        stalls.push_back(milliseconds(heldUp ? 10 + random() % 50 : 0));
        delays.push_back(milliseconds(random() % 8 == 0 ? 0 : 1 + random() % 20));
    }
    auto device = fakehid::PlugConverter(sysfs, 1);
    // Copies: the write of the last command may still be held up when the test ends.
    device->writeStall = [stalls](int report) { return stalls[report % kCommands]; };
    MakeEchoDevice(*device, [delays](int report) { return delays[report % kCommands]; });
    auto handle = open(*device);
    ASSERT_NE(handle, nullptr);

    int timedOut = 0, answered = 0, refused = 0;
    const auto giveUp = Clock::now() + std::chrono::seconds(60);
    for (int sequence = 1; sequence <= kCommands && Clock::now() < giveUp;) {
        SCOPED_TRACE(sequence);
        const Exchange exchange = Exchange::Run(*handle, sequence, kLimit);
        switch (exchange.write) {
        case IoStatus::Failed:  // an earlier write is still settling: the same command again
            ASSERT_LT(exchange.took, milliseconds(100));
            ++refused;
            std::this_thread::sleep_for(milliseconds(2));
            continue;
        case IoStatus::TimedOut:
            ++timedOut;
            break;
        case IoStatus::Ok:
            ASSERT_FALSE(exchange.reply.empty()) << "the command's own reply was lost";
            ASSERT_EQ(EchoedSequence(exchange.reply), sequence);
            ++answered;
            break;
        }
        ++sequence;
    }
    EXPECT_EQ(timedOut + answered, kCommands);
    EXPECT_GT(timedOut, 0);  // the run did what it is for
    EXPECT_GT(refused, 0);
    std::vector<int> received;
    for (const auto& report : device->received()) received.push_back(SentSequence(report));
    EXPECT_TRUE(std::is_sorted(received.begin(), received.end()));
    EXPECT_EQ(std::adjacent_find(received.begin(), received.end()), received.end()) << "a command went out twice";
    EXPECT_EQ(fakehid::OverlappingCalls(), 0);
}

// The upgrade tool's pair of handles on one node: replies are read on the read handle while
// hidraw queues a copy of each for the write handle too. The write handle is never read: a
// write on it that outlives its limit waits out the time its reply may take, and its trace
// does not count the copies nobody read as reports that came while the write was held up.
TEST_F(LateWrite, WriteOnlyHandleOfAPairIsNeverRead) {
    auto device = fakehid::PlugConverter(sysfs, 1);
    device->writeStall = [](int report) { return milliseconds(report == 5 ? 300 : 0); };
    MakeEchoDevice(*device, [](int) { return milliseconds(2); });
    auto read = std::move(backend->open(device->path(), platform::HidAccess::Read).handle);
    auto write = std::move(backend->open(device->path(), platform::HidAccess::Write).handle);
    ASSERT_TRUE(read && write);
    std::vector<uint8_t> buffer(256, 0);
    for (int sequence = 0; sequence < 5; ++sequence) {
        read->discardPendingInput();
        ASSERT_EQ(write->write(CommandWithSequence(sequence), kWriteLimit), IoStatus::Ok);
        ASSERT_GT(read->read(buffer, kReadLimit), 0);
    }
    EXPECT_EQ(write->read(buffer, milliseconds(0)), -1);

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(write->write(CommandWithSequence(5), milliseconds(100)), IoStatus::TimedOut);
    const uint8_t next[577] = {};
    IoStatus status = IoStatus::Failed;
    for (const auto end = Clock::now() + milliseconds(2000); status == IoStatus::Failed && Clock::now() < end;) {
        std::this_thread::sleep_for(milliseconds(10));
        status = write->write(next, kWriteLimit);
    }
    const std::string trace = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, IoStatus::Ok);
    EXPECT_EQ(trace.find("input report(s) that came while"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("dropped the reply"), std::string::npos) << trace;
    EXPECT_NE(trace.find("its reply cannot be read on this handle"), std::string::npos) << trace;
    EXPECT_EQ(fakehid::OverlappingCalls(), 0);
}

}  // namespace

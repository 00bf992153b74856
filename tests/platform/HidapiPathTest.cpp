// The hidapi backend as users run it, over the stand-in hidapi library and a sysfs tree of
// its own: discovery, opening and transactions go through HidapiBackend and its handles.

#include "devicelink/CommandFrame.h"
#include "devicelink/DeviceDiscovery.h"
#include "devicelink/DevicePath.h"
#include "devicelink/DeviceSelection.h"
#include "devicelink/Transactions.h"
#include "platform/hid/HidapiBackend.h"
#include "platform/hid/TracingBackend.h"
#include "tests/platform/ConverterNode.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace {

// The link alone: replies are read into its buffer; no model decodes them here.
struct LinkState : DeviceLinkState, DeviceSelection {
    platform::HidHandle* linkHandle() override { return selectedHandle(); }
    bool decodeReply(uint8_t, const ReplyBuffer&) override { return false; }
};

bool IsConverterVersion(uint16_t versionNumber) { return versionNumber >= 1 && versionNumber <= 3; }

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

using fakehid::kConverterDescriptor;

// The same with report ID 1 in front of both reports.
const std::vector<uint8_t> kNumberedDescriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x15,
                                                  0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x96, 0xFF, 0x00, 0x09,
                                                  0x01, 0x81, 0x02, 0x96, 0x40, 0x02, 0x09, 0x01, 0x91, 0x02,
                                                  0xC0};

constexpr size_t kValueOffset = 19;  // where a reply of the stand-in device repeats the command's value

// A reply to `value` as the kernel hands it out: the report ID only for numbered reports.
std::vector<uint8_t> ReplyCarrying(uint8_t value, bool numbered) {
    // The array is first laid out with the report ID at index 0. Dropping that byte for unnumbered
    // reports leaves 255 bytes with the value at index 18; the handle puts a 0 in front again, so
    // the value is back at kValueOffset in both kinds.
    std::vector<uint8_t> reply(256, 0);
    reply[0] = 1;
    reply[1] = 0xA5;
    reply[2] = 0x6C;
    reply[18] = 0xA0;
    reply[kValueOffset] = value;
    if (!numbered) reply.erase(reply.begin());
    return reply;
}

// The cases name these fields in designated initialisers, which must follow the order of
// declaration: moving a field breaks the table.
struct Step {
    uint8_t value;  // the command's value; the device answers with it
    int write;      // what WriteReport returns
    int read = kIoOk;  // what ReadReply returns, when the write returned 0
    milliseconds atMost{900};  // the step's duration
    milliseconds pause{0};     // before the step
    milliseconds retryFor{0};  // sent again and again while the write is refused, this long at most
    std::optional<uint8_t> waitingInput;  // a report the device sent before the step
    std::optional<milliseconds> unplugAfter;  // the device goes away during the step
};

// A case without behaviour has a device that never answers, and one without received expects that
// no command gets through.
struct PathCase {
    const char* name;
    std::vector<Step> steps;
    std::function<void(fakehid::Device&)> behaviour;
    std::vector<uint8_t> received;  // the values that reached the device, in order
    int collections = 1;
    int openErrno = 0;
    std::vector<uint8_t> descriptor = kConverterDescriptor;
};

// The device answers every report after `delay(report)`.
std::function<void(fakehid::Device&)> Answering(std::function<milliseconds(int)> delay, bool numbered = false) {
    // Both values are captured by copy because the device calls the answer long after this
    // function has returned.
    return [delay, numbered](fakehid::Device& device) {
        device.answer = [delay, numbered](int report, std::span<const uint8_t> bytes) {
            return std::vector<fakehid::InputReport>{{ReplyCarrying(bytes[18], numbered), delay(report)}};
        };
    };
}

milliseconds Quickly(int) { return milliseconds(5); }

class HidapiPath : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the backend goes before the tree whose root it
    // was given. Keep sysfs declared first.
    std::optional<fakehid::FakeSysfs> sysfs;
    std::optional<platform::HidapiBackend> backend;

    // Transactions calls this again for each case. The old backend must go first, since the next
    // two lines replace the library state and the tree underneath it.
    void SetUp() override {
        backend.reset();
        fakehid::Reset();
        sysfs.emplace();
        backend.emplace(sysfs->root());
    }

    std::shared_ptr<fakehid::Device> plugConverter(int n, int collections = 1, int openErrno = 0,
                                                   const std::vector<uint8_t>& descriptor = kConverterDescriptor) {
        return fakehid::PlugConverter(*sysfs, n, collections, openErrno, descriptor);
    }

    // Waits until the device's last handle has been closed (by the writer thread, when a write
    // was stuck at the time).
    static bool closedWithin(const fakehid::Device& device, milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (device.openHandles() != 0 && Clock::now() < end) std::this_thread::sleep_for(milliseconds(5));
        // Counted once more after the loop, so a handle closed during the last sleep still passes.
        return device.openHandles() == 0;
    }
};

TEST_F(HidapiPath, Transactions) {
    // Reports are counted from 0, so only the first write is held up. It lasts 700 ms while
    // command 1 must return within 650, so the command that follows at once meets a write still in
    // progress, and the reply to command 1 comes later still.
    const auto stuckFirstWrite = [](fakehid::Device& device) {
        Answering([](int) { return milliseconds(100); })(device);  // lands after the next discard
        device.writeStall = [](int report) { return milliseconds(report == 0 ? 700 : 0); };
    };
    // Limits and delays are chosen against each other. In the late reply case the answer to
    // command 1 takes 600 ms, longer than the read waits; the 200 ms pause lets it land, and
    // command 2 must drop it to get its own. In the unplugged write case the stall is 5000 ms but
    // the handle must be closed within 2000, so the unplugging has to end the write.
    const PathCase cases[] = {
        {.name = "answering",
         .steps = {{.value = 1, .write = kIoOk}, {.value = 2, .write = kIoOk}},
         .behaviour = Answering(Quickly),
         .received = {1, 2}},
        {.name = "silent", .steps = {{.value = 1, .write = kIoOk, .read = kIoTimedOut}}, .received = {1}},
        {.name = "stale input waiting before the command",
         .steps = {{.value = 1, .write = kIoOk, .waitingInput = 0x77}},
         .behaviour = Answering(Quickly),
         .received = {1}},
        {.name = "late reply, next command after it arrived",
         .steps = {{.value = 1, .write = kIoOk, .read = kIoTimedOut},
                   {.value = 2, .write = kIoOk, .pause = milliseconds(200)}},
         .behaviour = Answering([](int report) { return milliseconds(report == 0 ? 600 : 5); }),
         .received = {1, 2}},
        {.name = "stuck write, then the next commands",
         .steps = {{.value = 1, .write = kIoTimedOut, .atMost = milliseconds(650)},
                   {.value = 2,  // refused at once: 1 is still stuck; a report comes meanwhile
                    .write = kIoTimedOut,
                    .atMost = milliseconds(60),
                    .waitingInput = 0x77},
                   {.value = 3, .write = kIoOk, .atMost = milliseconds(1500), .retryFor = milliseconds(1400)}},
         .behaviour = stuckFirstWrite,
         .received = {1, 3}},
        {.name = "stuck write that fails in the end",
         .steps = {{.value = 1, .write = kIoTimedOut, .atMost = milliseconds(650)},
                   {.value = 2, .write = kIoOk, .atMost = milliseconds(1500), .retryFor = milliseconds(1400)}},
         .behaviour =
             [&](fakehid::Device& device) {
                 // The capture by reference holds because stuckFirstWrite and the table both live
                 // until the test ends.
                 stuckFirstWrite(device);
                 // The first write is still held up for 700 ms and only then fails. Its report
                 // never arrives, so received holds 2 alone.
                 device.writeErrno = [](int report) { return report == 0 ? ETIMEDOUT : 0; };
             },
         .received = {2}},
        {.name = "unplugged during a stuck write, the next commands pressing on",
         .steps = {{.value = 1, .write = kIoTimedOut, .atMost = milliseconds(650)},
                   {.value = 2,
                    .write = kIoTimedOut,
                    .atMost = milliseconds(400),
                    .retryFor = milliseconds(300),
                    .unplugAfter = milliseconds(100)}},
         .behaviour = [](fakehid::Device& device) { device.writeStall = [](int) { return milliseconds(5000); }; }},
        {.name = "unplugged during the read",
         .steps = {{.value = 1,
                    .write = kIoOk,
                    .read = kIoTimedOut,
                    .atMost = milliseconds(400),
                    .unplugAfter = milliseconds(100)},
                   {.value = 2, .write = kIoTimedOut, .atMost = milliseconds(60)}},
         .received = {1}},
        {.name = "two top-level collections",
         .steps = {{.value = 1, .write = kIoOk}},
         .behaviour = Answering(Quickly),
         .received = {1},
         .collections = 2},
        {.name = "numbered reports",
         .steps = {{.value = 1, .write = kIoOk}},
         .behaviour = Answering(Quickly, true),
         .received = {1},
         .descriptor = kNumberedDescriptor},
        {.name = "no report descriptor",
         .steps = {{.value = 1, .write = kIoNoCapabilities, .atMost = milliseconds(60)}},
         .behaviour = Answering(Quickly),
         .descriptor = {}},
        {.name = "no access rights", .openErrno = EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture ran this once before the test body; running it here gives every case a fresh
        // library, tree and backend, so that node 3 can be plugged anew.
        SetUp();
        auto device = plugConverter(3, c.collections, c.openErrno, c.descriptor);
        if (c.behaviour) c.behaviour(*device);
        LinkState state;
        ASSERT_EQ(ScanDevices(*backend, state.deviceTable, IsConverterVersion), 1);  // one row, however many collections
        OpenFailure failure;
        // Zero does not mean that the device is open: the case without access rights gets 0 too.
        // The null handle and the OpenFailure carry that result.
        ASSERT_EQ(OpenDevice(*backend, state.deviceTable[0], &failure), 0);
        platform::HidHandle* handle = state.deviceTable[0].handle.get();
        if (c.openErrno) {  // listed, but it will not open, and the user is told why
            EXPECT_EQ(handle, nullptr);
            EXPECT_TRUE(failure.found);
            EXPECT_EQ(failure.error, platform::OpenError::PermissionDenied);
            continue;
        }
        ASSERT_NE(handle, nullptr);

        for (const auto& step : c.steps) {
            SCOPED_TRACE(step.value);
            std::this_thread::sleep_for(step.pause);
            // Sent without a report ID, which fits because the cases with waiting input use the
            // unnumbered descriptor. The value 0x77 belongs to no command, so taking this report
            // for a reply fails the value check below.
            if (step.waitingInput) device->sendInput({ReplyCarrying(*step.waitingInput, false)});
            // Keep to EXPECT from here to the join. An ASSERT would return early and destroy a
            // running thread object, which ends the whole program.
            std::thread unplug;
            if (step.unplugAfter)
                unplug = std::thread([&, after = *step.unplugAfter] {
                    std::this_thread::sleep_for(after);
                    device->unplug();
                });
            const CommandFrame frame = BuildCommandFrame(0xA2, step.value);
            // The clock starts after the pause, so atMost covers the write, its retries and the
            // read, but not the pause.
            const auto start = Clock::now();
            int written = WriteReport(handle, frame.bytes.data(), static_cast<int>(frame.bytes.size()));
            // With retryFor at 0 the condition is false at once and the command is sent a single
            // time. In the stuck write case command 3 is repeated every 2 ms, for up to 1400 ms,
            // until the handle takes it. Only the last result is compared, so refusals on the way
            // are not failures.
            while (written != kIoOk && Clock::now() - start < step.retryFor) {
                std::this_thread::sleep_for(milliseconds(2));
                written = WriteReport(handle, frame.bytes.data(), static_cast<int>(frame.bytes.size()));
            }
            EXPECT_EQ(written, step.write);
            // A write that did not complete has no reply to wait for; reading anyway would use up
            // the step's time limit.
            if (written == kIoOk) {
                EXPECT_EQ(ReadReply(handle, state), step.read);
                if (step.read == kIoOk) {
                    EXPECT_EQ(state.replyBuffer[kValueOffset], step.value);
                    // Byte 0 is the device's own report ID for numbered reports and otherwise the
                    // 0 that the handle puts in front, so the value offset is the same for both.
                    EXPECT_EQ(state.replyBuffer[0], c.descriptor == kNumberedDescriptor ? 1 : 0);
                }
            }
            EXPECT_LE(Clock::now() - start, step.atMost);
            if (unplug.joinable()) unplug.join();
        }
        std::vector<uint8_t> received;
        // Byte 18 of a command is its value. Comparing the whole list shows that a refused command
        // left no trace and that a repeated one went out once: {1, 3} means 2 never reached the
        // device.
        for (const auto& report : device->received()) received.push_back(report[18]);
        EXPECT_EQ(received, c.received);
        EXPECT_EQ(fakehid::OverlappingCalls(), 0) << "hidapi calls on one device overlapped";
        // Emptying the table destroys the handle, which has to happen before the wait for its
        // closing. The raw pointer taken above is dangling from here on.
        state.deviceTable = {};
        EXPECT_TRUE(closedWithin(*device, milliseconds(2000)));
    }
}

TEST_F(HidapiPath, AHandleClosedDuringAStuckWriteIsClosedByTheWriterWhenTheWriteReturns) {
    auto device = plugConverter(3);
    // The stall must stay well above the 100 ms write limit plus the 50 ms allowed for the reset.
    // Otherwise the write could be over before the handle count is checked, and one open handle
    // would no longer be seen.
    device->writeStall = [](int) { return milliseconds(600); };
    auto opened = backend->open(device->path(), platform::HidAccess::ReadWrite);
    ASSERT_NE(opened.handle, nullptr);
    const uint8_t report[4] = {0, 1, 2, 3};
    EXPECT_EQ(opened.handle->write(report, milliseconds(100)), platform::IoStatus::TimedOut);
    const auto start = Clock::now();
    opened.handle.reset();
    EXPECT_LT(Clock::now() - start, milliseconds(50));  // the caller does not wait for the write
    // The caller's handle object is gone, yet the library's handle is still open, because closing
    // it now would overlap with the write in progress.
    EXPECT_EQ(device->openHandles(), 1);
    EXPECT_TRUE(closedWithin(*device, milliseconds(2000)));
    EXPECT_EQ(device->reportsReceived(), 1);  // timed out, but not given up: it got there
    EXPECT_EQ(fakehid::OverlappingCalls(), 0);
}

// The writer thread of a handle closed during a stuck write is the backend's to wait for:
// when the backend has gone, the device has been closed and nothing of the handle runs.
TEST_F(HidapiPath, TheBackendWaitsForTheWriterOfAHandleClosedDuringAStuckWrite) {
    auto device = plugConverter(3);
    device->writeStall = [](int) { return milliseconds(300); };
    auto opened = backend->open(device->path(), platform::HidAccess::ReadWrite);
    ASSERT_NE(opened.handle, nullptr);
    const uint8_t report[4] = {0, 1, 2, 3};
    EXPECT_EQ(opened.handle->write(report, milliseconds(50)), platform::IoStatus::TimedOut);
    opened.handle.reset();
    EXPECT_EQ(device->openHandles(), 1);  // still in the kernel
    backend.reset();
    EXPECT_EQ(device->openHandles(), 0);
    EXPECT_EQ(device->reportsReceived(), 1);
}

TEST_F(HidapiPath, EnumerationNamesEachNodeOnceWithItsSysfsIdentity) {
    auto converter = plugConverter(3, 2);
    plugConverter(4);
    fakehid::DeviceSetup stranger;  // a node that sysfs does not know
    stranger.path = "/dev/hidraw-elsewhere";
    stranger.vendorId = 0x046D;
    fakehid::Plug(stranger);
    fakehid::DeviceSetup keyboard;  // a node on another bus: no USB port, and nothing to say
    keyboard.path = sysfs->addHidraw("hidraw9", "0005:046D:B342.0009", "", {});
    keyboard.vendorId = 0x046D;
    fakehid::Plug(keyboard);
    testing::internal::CaptureStderr();
    const auto interfaces = backend->enumerate();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find(keyboard.path), std::string::npos) << said;
    EXPECT_NE(said.find(stranger.path), std::string::npos) << said;
    ASSERT_TRUE(interfaces);
    ASSERT_EQ(interfaces->size(), 4u);
    EXPECT_EQ((*interfaces)[3].usbPort, "");
    EXPECT_EQ(ParseDevicePath((*interfaces)[3].interfacePath).tail, "{" + keyboard.path + "}");
    EXPECT_EQ((*interfaces)[0].path, converter->path());
    EXPECT_EQ((*interfaces)[0].interfacePath, "\\\\?\\hid#vid_0483&pid_5750#hidraw&0013&0&0000#{1-3:1.0}");
    EXPECT_EQ((*interfaces)[1].interfacePath, "\\\\?\\hid#vid_0483&pid_5750#hidraw&0014&0&0000#{1-4:1.0}");
    EXPECT_EQ((*interfaces)[2].interfacePath, "\\\\?\\hid#vid_046d&pid_5750#hidraw&0&0&0000#{/dev/hidraw-elsewhere}");
    EXPECT_EQ((*interfaces)[0].usbPort, "1-3");
    EXPECT_EQ((*interfaces)[1].usbPort, "1-4");
    EXPECT_EQ((*interfaces)[2].usbPort, "");

    DeviceTable table;
    ASSERT_EQ(ScanDevices(*backend, table, IsConverterVersion), 2);
    EXPECT_EQ(table[0].addr, 0x13u);
    EXPECT_EQ(table[1].addr, 0x14u);
}

// Where sysfs cannot say what is above a node, each converter is still its own node: the scan
// lists each once and opening a row reaches that row's converter, not the first one.
TEST_F(HidapiPath, WithoutItsSysfsParentsEachConverterKeepsItsOwnNode) {
    const struct {
        const char* what;
        bool missingSysfs;  // else the nodes' entries lead nowhere
    } cases[] = {{"no sysfs at all", true}, {"entries that lead nowhere", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto first = plugConverter(3);
        auto second = plugConverter(4);
        if (c.missingSysfs) {
            backend.emplace(sysfs->root() + "/nowhere");
        } else {
            sysfs->breakNode("hidraw3");
            sysfs->breakNode("hidraw4");
        }
        testing::internal::CaptureStderr();
        const auto interfaces = backend->enumerate();
        backend->enumerate();
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(interfaces);
        ASSERT_EQ(interfaces->size(), 2u);
        EXPECT_EQ((*interfaces)[0].usbPort, "");
        EXPECT_NE((*interfaces)[0].interfacePath, (*interfaces)[1].interfacePath);
        // Said once, however often the bus is listed.
        EXPECT_EQ(said.find(std::string(program_invocation_short_name) + ": the USB port of " + first->path() +
                            " cannot be read from sysfs"),
                  0u)
            << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;

        DeviceTable table;
        ASSERT_EQ(ScanDevices(*backend, table, IsConverterVersion), 2);
        for (size_t row = 0; row < 2; ++row) {
            ASSERT_EQ(OpenDevice(*backend, table[row]), 0);
            ASSERT_NE(table[row].handle, nullptr);
            // (Without sysfs there is no report descriptor either: the handle is written directly.)
            const CommandFrame frame = BuildCommandFrame(0xA2, static_cast<uint8_t>(row + 1));
            EXPECT_EQ(table[row].handle->write(frame.bytes, milliseconds(500)), platform::IoStatus::Ok);
            table[row].handle.reset();
        }
        ASSERT_EQ(first->received().size(), 1u);
        ASSERT_EQ(second->received().size(), 1u);
        EXPECT_EQ(first->received()[0][18], 1);
        EXPECT_EQ(second->received()[0][18], 2);
    }
}

// A list that cannot be had is no empty bus: the scan says it ended early, and the trace does
// not write every converter as gone.
TEST_F(HidapiPath, AFailedEnumerationIsAFailureNotAnEmptyBus) {
    plugConverter(3);
    const std::string file = testing::TempDir() + "failed-enumeration.log";
    std::string error;
    auto trace = platform::ReportTrace::Open(file, error);
    ASSERT_TRUE(trace) << error;
    platform::TracingBackend traced(*backend, trace);
    ASSERT_TRUE(traced.enumerate());
    fakehid::FailEnumeration("Couldn't create udev context");
    EXPECT_FALSE(traced.enumerate());
    DeviceTable table;
    bool endedEarly = false;
    EXPECT_EQ(ScanDevices(traced, table, IsConverterVersion, &endedEarly), 0);
    EXPECT_TRUE(endedEarly);
    fakehid::FailEnumeration(nullptr);
    ASSERT_TRUE(traced.enumerate());
    trace.reset();
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("GONE"), std::string::npos) << text;

    // An empty bus is an empty list; an empty bus without sysfs is a list that cannot be had.
    fakehid::Reset();
    const auto empty = backend->enumerate();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    backend.emplace(sysfs->root() + "/nowhere");
    EXPECT_FALSE(backend->enumerate());
}

// hidapi is set up once for the process, not once per backend: a backend that goes does not
// shut the library down under another one.
TEST_F(HidapiPath, TheLibraryIsInitialisedOncePerProcess) {
    plugConverter(3);
    std::optional<platform::HidapiBackend> other(sysfs->root());
    ASSERT_TRUE(other->enumerate());
    other.reset();
    backend.reset();
    EXPECT_EQ(fakehid::InitBalance(), 1);
    backend.emplace(sysfs->root());
    EXPECT_TRUE(backend->enumerate());
    EXPECT_EQ(fakehid::InitBalance(), 1);
}

// An interface whose input reports cannot carry a reply is refused when it is opened, not
// left to lose every report to a buffer too short for it; a write-only opening needs no input.
TEST_F(HidapiPath, AnInputReportTooShortForAReplyIsRefusedAtOpening) {
    // 576 bytes out and an input item of no bits: input reports of the report ID alone.
    const std::vector<uint8_t> noInput = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x00,
                                          0x81, 0x02, 0x96, 0x40, 0x02, 0x91, 0x02, 0xC0};
    auto device = plugConverter(3, 1, 0, noInput);
    const auto opened = backend->open(device->path(), platform::HidAccess::ReadWrite);
    EXPECT_EQ(opened.handle, nullptr);
    EXPECT_EQ(opened.error, platform::OpenError::Other);
    EXPECT_NE(opened.message.find("1 byte(s) long"), std::string::npos) << opened.message;
    EXPECT_EQ(device->openHandles(), 0);
    EXPECT_NE(backend->open(device->path(), platform::HidAccess::Write).handle, nullptr);
}

// Both converters share vendor and product ID and differ in instance and port. An open that went
// by the IDs alone could take the first one, so the test opens the second row and checks that the
// first device saw neither a handle nor a report.
TEST_F(HidapiPath, OpenTakesTheConverterOfTheRow) {
    auto first = plugConverter(3);
    auto second = plugConverter(4);
    DeviceTable table;
    ASSERT_EQ(ScanDevices(*backend, table, IsConverterVersion), 2);
    ASSERT_EQ(OpenDevice(*backend, table[1]), 0);
    ASSERT_NE(table[1].handle, nullptr);
    const CommandFrame frame = BuildCommandFrame(0xA2, 9);
    EXPECT_EQ(WriteReport(table[1].handle.get(), frame.bytes.data(), static_cast<int>(frame.bytes.size())), kIoOk);
    EXPECT_EQ(first->reportsReceived(), 0);
    EXPECT_EQ(second->reportsReceived(), 1);
    EXPECT_EQ(first->openHandles(), 0);
}

TEST_F(HidapiPath, OpenOfAMissingNodeSaysNotFound) {
    const auto opened = backend->open(sysfs->root() + "/../dev/hidraw9", platform::HidAccess::ReadWrite);
    EXPECT_EQ(opened.handle, nullptr);
    EXPECT_EQ(opened.error, platform::OpenError::NotFound);
    // Asking for attributes only does not change the answer: a missing node is reported as not
    // found for either kind of access.
    EXPECT_EQ(backend->open("/nonexistent/hidraw9", platform::HidAccess::AttributesOnly).error,
              platform::OpenError::NotFound);
}

}  // namespace

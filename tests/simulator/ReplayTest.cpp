// The replay of a capture (--replay): what its reader refuses, what each replayed device
// answers, and what the end of a replay lists.

#include "platform/hid/ReportTrace.h"
#include "simulator/ReplaySimulation.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kDevices =
    "0.000100 DEV /dev/hidraw0 046D C077 7200 \\\\?\\hid#vid_046d&pid_c077#7&1&0&0000#{x}\n"
    "0.000200 DEV /dev/hidraw1 0483 5750 0002 \\\\?\\hid#vid_0483&pid_5750#7&2&0&0000#{x}\n";

// " 00" n times.
std::string Zeros(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += " 00";
    return text;
}

// Each text fails for one reason. An error names the line that is wrong, except where the capture
// as a whole has no device. Order counts too: a report is refused when the DEV line of its path
// comes only after it. The limit on a report's length is tried from both sides: 4096 bytes are
// read, so that the error comes from the line after them, and 4097 are refused.
TEST(ReadCapture, RefusesAMalformedLineWithItsNumber) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "no device in the capture (no DEV line)"},
        {"# only a comment\n\n", "no device in the capture"},
        {"OUT /dev/hidraw1 00 01\n", "line 1: no time in seconds at the start"},  // a log without times
        {"1.5x DEV /dev/hidraw1 0483 5750 0002 p\n", "line 1: no time in seconds"},
        {"1. DEV /dev/hidraw1 0483 5750 0002 p\n", "line 1: no time in seconds"},
        {"0.1\n", "line 1: no direction and device path after the time"},
        {"0.1 DEV /dev/hidraw1 483 5750 0002 p\n", "line 1: a device without its vendor, product and version"},
        {"0.1 DEV /dev/hidraw1 0483 5750\n", "line 1: a device without its vendor, product and version"},
        {"0.1 DEV /dev/hidraw1 0483 575G 0002 p\n", "line 1: a device without"},
        {kDevices + "0.3 SEND /dev/hidraw1 00\n", "line 3: 'SEND' is no direction (OUT, IN, DEV, GONE)"},
        {kDevices + "0.3 OUT /dev/hidraw7 00\n", "line 3: a report of /dev/hidraw7, which no DEV line before it names"},
        {"0.3 OUT /dev/hidraw1 00\n" + kDevices, "line 1: a report of /dev/hidraw1, which no DEV"},
        {kDevices + "0.3 OUT /dev/hidraw1\n", "line 3: a report without bytes"},
        {kDevices + "0.3 OUT /dev/hidraw1 00 1\n", "line 3: '1' is no byte in hex"},
        {kDevices + "0.3 OUT /dev/hidraw1" + Zeros(4096) + "\n0.4 IN  /dev/hidraw1 00 A5 6CZ\n",
         "line 4: '6CZ' is no byte in hex"},  // the longest report reads
        {kDevices + "0.3 IN  /dev/hidraw1 00 A5 6CZ\n", "line 3: '6CZ' is no byte in hex"},
        {kDevices + "0.3 IN  /dev/hidraw1 00 0x\n", "line 3: '0x' is no byte in hex"},
        {kDevices + "0.3 OUT /dev/hidraw1" + Zeros(4097) + "\n",
         "line 3: a report of more than 4096 bytes"},
        {kDevices + "0.3 GONE\n", "line 3: no direction and device path after the time"},
        {kDevices + "0.3 GONE /dev/hidraw1 00\n", "line 3: more than a device path after GONE"},
        {kDevices + "0.3 GONE /dev/hidraw7\n", "line 3: GONE of /dev/hidraw7, which no DEV line before it names"},
        {kDevices + "0.3 GONE /dev/hidraw1\n0.4 GONE /dev/hidraw1\n",
         "line 4: GONE of /dev/hidraw1 again, without a DEV line between"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(sim::ReadCapture(c.text, error)) << c.text.substr(0, 80);
        // rfind from position 0 matches at the very start or not at all, so the table may give
        // just the beginning of a message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text.substr(0, 80) << "\n" << error;
    }
}

// An OUT line opens an exchange of its device, and the IN lines of that device up to its next OUT
// are the answers. Traffic of another device in between does not end the exchange: 00 01 gets both
// the report at 0.6 and the one at 0.8, though hidraw0 is written to at 0.5.
TEST(ReadCapture, ReadsDevicesAndTheirExchanges) {
    std::string error;
    // The text also holds variations that must read the same: a line ending in CR LF, a comment,
    // hex in lower case and a time without a fraction.
    const auto capture = sim::ReadCapture(kDevices +
                                              "0.3 IN  /dev/hidraw1 EE\r\n"          // asked by nothing: passed over
                                              "# a comment\n"
                                              "0.4 OUT /dev/hidraw1 00 01\n"
                                              "0.5 OUT /dev/hidraw0 00 09\n"          // another device between
                                              "0.6 IN  /dev/hidraw1 00 a1 b2\n"
                                              "0.7 DEV /dev/hidraw1 0483 5750 0003 other\n"  // the first one stays
                                              "0.8 IN  /dev/hidraw1 00 A2\n"
                                              "9 OUT /dev/hidraw1 00 02\n",
                                          error);
    ASSERT_TRUE(capture) << error;
    // Still two: a DEV line for a path that has not gone adds no device, and the converter keeps
    // version 2 rather than taking the 3 of the later line.
    ASSERT_EQ(capture->devices.size(), 2u);
    const auto& mouse = capture->devices[0];
    EXPECT_EQ(mouse.info.path, "/dev/hidraw0");
    EXPECT_EQ(mouse.info.vendorId, 0x046D);
    EXPECT_EQ(mouse.info.productId, 0xC077);
    EXPECT_EQ(mouse.info.versionNumber, 0x7200);
    EXPECT_EQ(mouse.info.interfacePath, "\\\\?\\hid#vid_046d&pid_c077#7&1&0&0000#{x}");
    const auto& converter = capture->devices[1];
    EXPECT_EQ(converter.info.versionNumber, 2);
    ASSERT_EQ(converter.exchanges.size(), 2u);
    EXPECT_EQ(converter.exchanges[0].out, (Bytes{0x00, 0x01}));
    EXPECT_EQ(converter.exchanges[0].in, (std::vector<Bytes>{{0x00, 0xA1, 0xB2}, {0x00, 0xA2}}));
    EXPECT_EQ(converter.exchanges[1].out, (Bytes{0x00, 0x02}));
    EXPECT_TRUE(converter.exchanges[1].in.empty());
    // The longest report the device sent, here 00 A1 B2. It stays unset for the mouse, which sent
    // none.
    EXPECT_EQ(converter.longestIn, 3);
    EXPECT_FALSE(mouse.longestIn);
}

// Written by the trace, read by the replay: the DEV line of a device without an interface path
// of its own, and every byte value.
TEST(ReadCapture, ReadsWhatTheTraceWrites) {
    platform::HidInterfaceInfo info;
    info.path = "/dev/hidraw4";
    info.interfacePath = info.path;
    info.vendorId = 0x2EE4;
    info.productId = 0x001A;
    info.versionNumber = 0x0200;
    // A report with every value from 00 to FF, so that a digit lost or misread in either direction
    // shows up in the comparison.
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    // The trace functions give the text of a line without its time, which the reader insists on,
    // so the times are put in front here.
    const std::string text = "0.000001 " + platform::TraceDeviceText(info) + "\n0.000002 " +
                             platform::TraceReportText(platform::TraceDirection::Out, info.path, all) + "\n0.000003 " +
                             platform::TraceReportText(platform::TraceDirection::In, info.path, Bytes{0, 0xFF}) + "\n";
    std::string error;
    const auto capture = sim::ReadCapture(text, error);
    ASSERT_TRUE(capture) << error;
    ASSERT_EQ(capture->devices.size(), 1u);
    EXPECT_EQ(capture->devices[0].info.interfacePath, "/dev/hidraw4");
    EXPECT_EQ(capture->devices[0].info.productId, 0x001A);
    ASSERT_EQ(capture->devices[0].exchanges.size(), 1u);
    EXPECT_EQ(capture->devices[0].exchanges[0].out, all);
    EXPECT_EQ(capture->devices[0].exchanges[0].in, (std::vector<Bytes>{{0, 0xFF}}));
}

// The marks of reports that did not go out, or that the program never read: only reports that
// reached the device are exchanges, and only reports read answer them; a device that goes after
// a write that failed belongs to the last report that went out.
TEST(ReadCapture, ReadsTheMarksOfReportsThatDidNotGoOutOrWereDropped) {
    std::string error;
    const auto capture = sim::ReadCapture(kDevices +
                                              "0.40 OUT /dev/hidraw1 00 01\n"
                                              "0.41 IN  /dev/hidraw1 00 A1\n"
                                              "0.50 OUT /dev/hidraw1 timed-out 00 02\n"
                                              "0.51 OUT /dev/hidraw1 failed 00 03\n"
                                              "0.60 OUT /dev/hidraw1 late 00 02\n"
                                              "0.61 IN  /dev/hidraw1 dropped 00 A2 00 00\n"
                                              "0.70 OUT /dev/hidraw1 failed 00 04\n"
                                              "0.71 GONE /dev/hidraw0\n"
                                              "0.80 OUT /dev/hidraw1 00 05\n"
                                              "0.81 IN  /dev/hidraw1 00 A5\n",
                                          error);
    ASSERT_TRUE(capture) << error;
    const auto& converter = capture->devices[1];
    // Three of the six OUT lines count: the plain 00 01, the late 00 02 and the plain 00 05. The
    // timed-out 00 02 and the two failed ones make no exchange, so 00 02 is there once, not twice.
    ASSERT_EQ(converter.exchanges.size(), 3u);
    EXPECT_EQ(converter.exchanges[0].out, (Bytes{0x00, 0x01}));
    EXPECT_EQ(converter.exchanges[0].in, (std::vector<Bytes>{{0x00, 0xA1}}));
    EXPECT_EQ(converter.exchanges[1].out, (Bytes{0x00, 0x02}));
    // The dropped report came after 00 02 but is no answer to it, since the program never read it.
    EXPECT_TRUE(converter.exchanges[1].in.empty());
    // The failed 00 04 stands between the late write and the GONE line. It is passed over, so the
    // event goes to 00 02.
    ASSERT_EQ(converter.exchanges[1].then.size(), 1u);  // the mouse went after the late write
    EXPECT_FALSE(converter.exchanges[1].then[0].plug);
    EXPECT_EQ(converter.exchanges[2].out, (Bytes{0x00, 0x05}));
    EXPECT_EQ(converter.exchanges[2].in, (std::vector<Bytes>{{0x00, 0xA5}}));
    EXPECT_EQ(converter.longestIn, 4);  // the dropped report was the device's all the same

    // A mark on the wrong direction is no mark.
    EXPECT_FALSE(sim::ReadCapture(kDevices + "0.4 IN  /dev/hidraw1 late 00\n", error));
    EXPECT_FALSE(sim::ReadCapture(kDevices + "0.4 OUT /dev/hidraw1 dropped 00\n", error));
}

// A converter that restarts as its loader on the same node, and a mouse that goes before the
// first report: what comes and goes belongs to the last OUT before it that reached a device.
TEST(ReadCapture, ReadsWhenDevicesComeAndGo) {
    std::string error;
    const auto capture = sim::ReadCapture(kDevices +
                                              "0.25 GONE /dev/hidraw0\n"
                                              "0.3 OUT /dev/hidraw1 00 02\n"
                                              "0.4 IN  /dev/hidraw1 00 A5 6C 02\n"
                                              "0.5 GONE /dev/hidraw1\n"
                                              "0.55 OUT /dev/hidraw1 00 15\n"  // too late: passed over
                                              "0.6 IN  /dev/hidraw1 00 A5\n"   // read before it went
                                              "0.7 DEV /dev/hidraw1 2EE4 001A 0200 loader\n"
                                              "0.8 OUT /dev/hidraw1 00 10\n"
                                              "0.9 DEV /dev/hidraw0 046D C077 7200 mouse\n",
                                          error);
    ASSERT_TRUE(capture) << error;
    using Events = std::vector<std::pair<bool, size_t>>;
    // Reduces each event to whether the device comes (true) or goes (false) and its index in the
    // capture's devices, so that whole lists can be compared at once.
    const auto events = [](const std::vector<sim::DeviceEvent>& list) {
        Events pairs;
        for (const auto& e : list) pairs.emplace_back(e.plug, e.device);
        return pairs;
    };
    // A DEV line after a GONE starts a new device even on a path used before. The loader is
    // therefore index 2, though it shares hidraw1 with the converter, and the mouse that comes
    // back is index 3, not 0.
    ASSERT_EQ(capture->devices.size(), 4u);
    // Everything before the first OUT, in the order of the lines: both devices come, then the
    // mouse goes.
    EXPECT_EQ(events(capture->atStart), (Events{{true, 0}, {true, 1}, {false, 0}}));
    const auto& converter = capture->devices[1];
    // The OUT at 0.55 names a converter that has gone and opens no exchange, so the report read at
    // 0.6 still joins the answers to 00 02.
    ASSERT_EQ(converter.exchanges.size(), 1u);
    EXPECT_EQ(converter.exchanges[0].in, (std::vector<Bytes>{{0, 0xA5, 0x6C, 0x02}, {0, 0xA5}}));
    // The converter goes and the loader comes, both after 00 02, the last report that had reached
    // a device by then.
    EXPECT_EQ(events(converter.exchanges[0].then), (Events{{false, 1}, {true, 2}}));
    const auto& loader = capture->devices[2];
    EXPECT_EQ(loader.info.path, "/dev/hidraw1");
    EXPECT_EQ(loader.info.interfacePath, "loader");
    ASSERT_EQ(loader.exchanges.size(), 1u);
    // The event hangs on the loader's exchange although it concerns the mouse: what counts is the
    // last OUT of the whole capture, not one of the same device.
    EXPECT_EQ(events(loader.exchanges[0].then), (Events{{true, 3}}));
    EXPECT_EQ(capture->devices[3].info.interfacePath, "mouse");
}

// Sends one report and returns the bytes of all its answers. The device remembers what it was
// asked, so the same call can give something else the next time.
std::vector<Bytes> Answer(sim::ReplayDevice& device, const Bytes& out) {
    std::vector<Bytes> in;
    for (const auto& reply : device.onOutputReport(out)) in.push_back(reply.bytes);
    return in;
}

// The same OUT report with other answers: given in the capture's order, then the last again.
TEST(ReplayDevice, AnswersInTheCapturesOrderThenRepeatsTheLast) {
    std::string error;
    const auto capture = sim::ReadCapture(kDevices +
                                              "1 OUT /dev/hidraw1 00 50\n1 IN  /dev/hidraw1 00 01\n"
                                              "1 OUT /dev/hidraw1 00 5A\n1 IN  /dev/hidraw1 00 0A\n1 IN  /dev/hidraw1 00 0B\n"
                                              "1 OUT /dev/hidraw1 00 50\n1 IN  /dev/hidraw1 00 02\n"
                                              "1 OUT /dev/hidraw1 00 51\n",
                                          error);
    ASSERT_TRUE(capture) << error;
    // One device goes through all the steps, and each step depends on those before it. The capture
    // answers 00 50 first with 01 and later with 02, so asking three times gives 01, 02 and 02
    // again. Each report is counted for itself: 00 5A comes between the two in the capture but
    // does not move 00 50 on, and its two answers are given together each time.
    sim::ReplayDevice device(capture->devices[1]);
    const struct {
        Bytes out;
        std::vector<Bytes> in;
    } steps[] = {
        {{0, 0x50}, {{0, 0x01}}},
        {{0, 0x50}, {{0, 0x02}}},
        {{0, 0x50}, {{0, 0x02}}},  // asked more often than in the capture: the last answer
        {{0, 0x5A}, {{0, 0x0A}, {0, 0x0B}}},
        {{0, 0x5A}, {{0, 0x0A}, {0, 0x0B}}},
        {{0, 0x51}, {}},  // held by the capture, answered there with nothing
        {{0, 0x52}, {}},  // not held
        {{0, 0x50, 0x00}, {}},  // not held: one byte longer
    };
    for (size_t i = 0; i < std::size(steps); ++i) EXPECT_EQ(Answer(device, steps[i].out), steps[i].in) << "step " << i;
    // Lists what the capture does not hold. 00 51 is missing from the list because the capture has
    // it, with no answer, and so silence is the right reply.
    const auto unanswered = device.unanswered();
    ASSERT_EQ(unanswered.size(), 2u);
    EXPECT_EQ(unanswered[0].report, (Bytes{0, 0x52}));
    EXPECT_EQ(unanswered[1].report, (Bytes{0, 0x50, 0x00}));
    // The length comes from the longest report the device sent in the capture, two bytes here. A
    // device that sent none gets 65.
    EXPECT_EQ(device.inputReportLength(), 2);
    EXPECT_EQ(sim::ReplayDevice(capture->devices[0]).inputReportLength(), 65);  // sent nothing
}

// Discovery sees the capture's devices as they were, and the end of the replay lists what it
// was asked and could not answer, as trace lines of the device's path.
TEST(ReplaySimulation, PlugsTheCapturesDevicesAndListsTheUnanswered) {
    std::string error;
    const auto capture =
        sim::ReadCapture(kDevices + "1 OUT /dev/hidraw1 00 50\n1 IN  /dev/hidraw1 00 A5 6C\n", error);
    ASSERT_TRUE(capture) << error;
    sim::ReplaySimulation replay(*capture);
    const auto interfaces = replay.hid().enumerate();
    ASSERT_TRUE(interfaces);
    ASSERT_EQ(interfaces->size(), 2u);
    // The devices are listed in the capture's order, with the paths and versions they had there,
    // not with any of this machine.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ((*interfaces)[i].path, capture->devices[i].info.path);
        EXPECT_EQ((*interfaces)[i].interfacePath, capture->devices[i].info.interfacePath);
        EXPECT_EQ((*interfaces)[i].versionNumber, capture->devices[i].info.versionNumber);
    }

    // Opened by the path from the capture; no such node needs to exist on the machine.
    auto handle = replay.hid().open("/dev/hidraw1", platform::HidAccess::ReadWrite).handle;
    ASSERT_TRUE(handle);
    const auto limit = std::chrono::milliseconds(50);
    std::array<uint8_t, 8> buffer{};
    ASSERT_EQ(handle->write(Bytes{0, 0x50}, limit), platform::IoStatus::Ok);
    // Three bytes, the length of the captured report, although the buffer has room for eight.
    ASSERT_EQ(handle->read(buffer, limit), 3);
    EXPECT_EQ(buffer[2], 0x6C);
    // A report the capture does not hold is still accepted, as a device would take it. Sent twice,
    // it gets a single line with its count in the list below.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(handle->write(Bytes{0, 0x5A, 0x01}, limit), platform::IoStatus::Ok);
    ASSERT_EQ(handle->write(Bytes{0, 0x51}, limit), platform::IoStatus::Ok);
    // The wait runs out after 50 ms and gives 0. The device is still there, so this is no error.
    EXPECT_EQ(handle->read(buffer, limit), 0);  // no answer
    // One line for each different report, in the order in which they were first sent. The count is
    // added only to a report sent more than once.
    EXPECT_EQ(replay.unansweredText(),
              "no answer in the capture for OUT /dev/hidraw1 00 5A 01 (2 times)\n"
              "no answer in the capture for OUT /dev/hidraw1 00 51\n");
}

// Each interface as its path and its interface path, which tells apart two devices that use the
// same node in turn. An enumeration that fails gives an empty list. Enumerating through hid() also
// carries out what is due, so with that backend a call is a step of the replay and not just a look
// at it.
std::vector<std::string> Paths(platform::HidBackend& backend) {
    std::vector<std::string> paths;
    for (const auto& info : backend.enumerate().value_or(std::vector<platform::HidInterfaceInfo>{}))
        paths.push_back(info.path + " " + info.interfacePath);
    return paths;
}

// What comes and goes after a report does so once the report is answered, at the next
// enumeration, opening or report written, and not before the reply can be read.
TEST(ReplaySimulation, DevicesComeAndGoAfterTheReportBeforeThem) {
    std::string error;
    const auto capture = sim::ReadCapture(kDevices +
                                              "0.3 OUT /dev/hidraw1 00 02\n"
                                              "0.4 IN  /dev/hidraw1 00 A5 6C 02\n"
                                              "0.5 GONE /dev/hidraw1\n"
                                              "0.6 DEV /dev/hidraw2 2EE4 001A 0200 loader\n"
                                              "0.7 OUT /dev/hidraw2 00 10\n"
                                              "0.8 IN  /dev/hidraw2 00 A5 6C 10\n"
                                              "0.9 GONE /dev/hidraw0\n",
                                          error);
    ASSERT_TRUE(capture) << error;
    sim::ReplaySimulation replay(*capture);
    // The list while nothing has come or gone; its first entry, the mouse, is used again below.
    const std::vector<std::string> before = {"/dev/hidraw0 \\\\?\\hid#vid_046d&pid_c077#7&1&0&0000#{x}",
                                             "/dev/hidraw1 \\\\?\\hid#vid_0483&pid_5750#7&2&0&0000#{x}"};
    EXPECT_EQ(Paths(replay.hid()), before);
    const auto limit = std::chrono::milliseconds(50);
    std::array<uint8_t, 8> buffer{};
    auto converter = replay.hid().open("/dev/hidraw1", platform::HidAccess::ReadWrite).handle;
    ASSERT_TRUE(converter);
    ASSERT_EQ(converter->write(Bytes{0, 0x5A}, limit), platform::IoStatus::Ok);  // not held: nothing is due
    EXPECT_EQ(Paths(replay.hid()), before);
    ASSERT_EQ(converter->write(Bytes{0, 0x02}, limit), platform::IoStatus::Ok);
    // Asked through backend(), which only looks. The same question through hid() would let the
    // converter go and the loader come.
    EXPECT_EQ(replay.backend().enumerate()->size(), 2u);  // nothing happens by itself
    EXPECT_EQ(converter->read(buffer, limit), 4);          // the answer is read before the converter goes
    // This enumeration carries out both events due after 00 02: hidraw1 goes and hidraw2 takes its
    // place, while the mouse stays.
    EXPECT_EQ(Paths(replay.hid()), (std::vector<std::string>{before[0], "/dev/hidraw2 loader"}));
    // The handle opened before the change belongs to the converter that went; it does not pass
    // over to the loader.
    EXPECT_EQ(converter->write(Bytes{0, 0x02}, limit), platform::IoStatus::Failed);  // gone

    auto loader = replay.hid().open("/dev/hidraw2", platform::HidAccess::ReadWrite).handle;
    ASSERT_TRUE(loader);
    // The capture lets the mouse go after this report, but the write only makes that due.
    ASSERT_EQ(loader->write(Bytes{0, 0x10}, limit), platform::IoStatus::Ok);
    ASSERT_EQ(loader->write(Bytes{0, 0x10}, limit), platform::IoStatus::Ok);  // the next report: the mouse goes
    // Looked at through backend(), so it was the second write and not this call that took the
    // mouse away. The loader alone is left.
    EXPECT_EQ(replay.backend().enumerate()->size(), 1u);
    // The answer to the first 00 10 is still there to be read after the mouse has gone.
    EXPECT_EQ(loader->read(buffer, limit), 4);
    // Just the one report that the capture lacks. The second 00 10 got its last answer again, and
    // the write of 00 02 that failed never reached a device, so neither is listed.
    EXPECT_EQ(replay.unansweredText(), "no answer in the capture for OUT /dev/hidraw1 00 5A\n");
}

TEST(ReplaySimulation, RefusesAFileThatIsNoCapture) {
    const std::string fifo = testing::TempDir() + "replay-fifo";
    // A FIFO left by a run that was broken off would make mkfifo fail, because the name would be
    // taken.
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string file;
        std::string error;
    } cases[] = {
        {"/nonexistent-directory/capture.txt", "cannot read the capture /nonexistent-directory/capture.txt: No such file"},
        {"/tmp", "cannot read the capture /tmp: not a regular file"},
        {"/dev/zero", "cannot read the capture /dev/zero: not a regular file"},  // would never end
        {fifo, "cannot read the capture " + fifo + ": not a regular file"},      // would block the start
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(sim::ReplaySimulation::FromFile(c.file, error)) << c.file;
        // Compares the start alone, so the table can leave out the rest of the system's own error
        // text after "No such file".
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::remove(fifo.c_str());
}

}  // namespace

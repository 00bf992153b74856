/*
 * Runs ProbePcControl against a simulated KV6581 and checks which names travel to the device, what
 * the probe concludes and what it leaves behind. Each table row sets up a device with a name and a
 * PC-control switch, then compares the name frames it accepted, its final name and the panel's
 * record. Two further tests take away the device's replies, from the start or during the probe's
 * pauses.
 */
#include "converters/common/ModelTransactions.h"
#include "converters/common/PcControlCheck.h"
#include "converters/kv6581/KV6581Model.h"
#include "converters/kv6581/KV6581Transactions.h"
#include "platform/CodePage.h"
#include "tests/converters/kv6581/SimulatedKV6581.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using Names = std::vector<std::string>;

struct CheckCase {
    const char* what;
    std::string deviceName;
    bool pcControl;
    PcControl result;
    Names sent;            // the names of the name frames, in order
    // Compared after conversion back to the ANSI code page, so non-ASCII names are checked byte
    // for byte.
    std::string readBack;  // the name the state holds afterwards (device bytes)
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

class KV6581Check : public testing::TestWithParam<CheckCase> {};

// The check writes a changed name, reads it back and gives the device its own name again; the
// device ends with the name it had.
TEST_P(KV6581Check, FramesAndTheDevicesNameAfterwards) {
    const CheckCase& c = GetParam();
    sim::DeviceSetup setup = SimulatedKV6581::Named(c.deviceName);
    setup.pcControl = c.pcControl;
    SimulatedKV6581 kv(setup);
    // Starts at 1 so that the 0 expected below can only come from the probe.
    kv.state.kv6581Status.applyMode = 1;

    EXPECT_EQ(ProbePcControl(kv.state, kKV6581Model), c.result);

    EXPECT_EQ(kv.namesSent(), c.sent);
    EXPECT_EQ(kv.device->name(), c.deviceName) << "the device keeps its own name";
    EXPECT_EQ(platform::ToAnsiCodePage(kv.state.kv6581Name), c.readBack);
    EXPECT_EQ(kv.state.kv6581Status.applyMode, 0);
    EXPECT_EQ(kv.state.kv6581Status.firmwareLo, 17) << "the record holds the device's state";
    // Passes with no pauses at all, which is why the count of three is checked separately for
    // Accepted.
    for (const milliseconds pause : kv.waits) EXPECT_EQ(pause, milliseconds(50));
    if (c.result == PcControl::Accepted) {
        EXPECT_EQ(kv.waits.size(), 3u);
    }
}

// The boundary pair: 127 bytes still go out whole, while 128 would come back shortened, so the
// probe must not write.
const std::string k127(127, 'N');
const std::string k128(128, 'N');
const std::string k200(200, 'N');

// The changed name swaps the first byte for '!', or for '@' if it already is '!', so it differs
// from the original at the same length: "Studio" gives "!tudio". An empty name has no byte to swap
// and becomes "abc". With PC control off, one name frame goes out and no restore follows.
INSTANTIATE_TEST_SUITE_P(
    Names, KV6581Check,
    testing::Values(CheckCase{"Plain", "Studio", true, PcControl::Accepted, {"!tudio", "Studio"}, "Studio"},
                    CheckCase{"BangBecomesAt", "!x", true, PcControl::Accepted, {"@x", "!x"}, "!x"},
                    CheckCase{"LoneBang", "!", true, PcControl::Accepted, {"@", "!"}, "!"},
                    CheckCase{"Empty", "", true, PcControl::Accepted, {"abc", ""}, ""},
                    CheckCase{"CodePage", "Caf\xE9 \x80\x81", true, PcControl::Accepted,
                              {"!af\xE9 \x80\x81", "Caf\xE9 \x80\x81"}, "Caf\xE9 \x80\x81"},
                    CheckCase{"LongestThatCanBeSent", k127, true, PcControl::Accepted, {"!" + k127.substr(1), k127}, k127},
                    // Too long to be sent back whole: nothing is written at all.
                    CheckCase{"OneByteTooLong", k128, true, PcControl::NotChecked, {}, k128},
                    CheckCase{"TwoHundred", k200, true, PcControl::NotChecked, {}, k200},
                    CheckCase{"DipSwitchesOff", "Studio", false, PcControl::Ignored, {"!tudio"}, "Studio"},
                    CheckCase{"DipSwitchesOffEmpty", "", false, PcControl::Ignored, {"abc"}, ""}),
    [](const auto& info) { return std::string(info.param.what); });

// No reply is not the same as an empty name: a device that answers with "" is sent "abc", a silent
// one is sent nothing.
TEST(KV6581Check, SilentDeviceGetsNoNameAtAll) {
    sim::DeviceSetup setup = SimulatedKV6581::Named("Hidden");
    setup.faults.silent = true;
    SimulatedKV6581 kv(setup);
    EXPECT_EQ(ProbePcControl(kv.state, kKV6581Model), PcControl::Ignored);
    EXPECT_TRUE(kv.namesSent().empty());
    EXPECT_EQ(kv.device->name(), "Hidden");
    EXPECT_TRUE(kv.state.kv6581Name.empty());
}

// The device takes the changed name and then stops answering: it is given its own name back.
TEST(KV6581Check, DeviceThatFallsSilentAfterTheChangedNameGetsItsOwnBack) {
    SimulatedKV6581 kv(SimulatedKV6581::Named("Studio"));
    // Replaces the recording wait, so kv.waits stays empty here. Silence stops only the replies;
    // the device still takes name frames.
    kv.state.wait = [&](milliseconds) {
        if (kv.device->name() == "Studio") kv.device->setFaults({.silent = true});
    };
    EXPECT_EQ(ProbePcControl(kv.state, kKV6581Model), PcControl::Ignored);
    EXPECT_EQ(kv.namesSent(), (Names{"!tudio", "Studio"}));
    EXPECT_EQ(kv.device->name(), "Studio");
}

}  // namespace

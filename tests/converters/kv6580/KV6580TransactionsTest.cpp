/*
 * Runs the refresh and name transactions against a simulated KV6580. Each test sets up the device
 * or the state, calls RefreshModel or SendModelName with the KV6580 model, and then checks the
 * resulting state, the frames the device accepted, or both. In those frames [18] is the payload
 * length and the payload starts at [19].
 */
#include "converters/kv6580/KV6580Commands.h"
#include "converters/common/ModelTransactions.h"
#include "converters/common/PcControlCheck.h"
#include "converters/kv6580/KV6580Model.h"
#include "tests/converters/kv6580/SimulatedKV6580.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KV6580Refresh, ReadsWhatTheDeviceHolds) {
    sim::DeviceSetup setup;
    setup.firmware = std::make_pair(uint8_t{12}, uint8_t{34});
    setup.name = "Studio 3";
    SimulatedKV6580 kv(setup);
    kv.device->setSettings({0x0C, 1, 1, 1});
    kv.device->setInputFormat(13);

    RefreshModel(kv.state, kKV6580Model);

    const KV6580Status& s = kv.state.kv6580Status;
    EXPECT_EQ(s.firmwareHi, 12);
    EXPECT_EQ(s.firmwareLo, 34);
    EXPECT_EQ(s.inputStatus, 13);
    EXPECT_EQ(s.scalingCode, 0x0C);
    EXPECT_EQ(s.source, 1);
    EXPECT_EQ(s.audio, 1);
    EXPECT_EQ(s.aspectRatio, 1);
    EXPECT_EQ(s.dipState, 0);
    EXPECT_EQ(kv.state.kv6580Name, u"Studio 3");
    ASSERT_EQ(kv.framesWith(kKV6580ReadAll).size(), 1u);
    EXPECT_EQ(kv.framesWith(kKV6580ReadAll)[0][18], 0);
}

// dipState is 1 when the switches keep the computer from controlling the device, and 0 when they
// allow it.
TEST(KV6580Refresh, DipSwitchesOffPcControlAreReported) {
    sim::DeviceSetup setup;
    setup.pcControl = false;
    SimulatedKV6580 kv(setup);
    RefreshModel(kv.state, kKV6580Model);
    EXPECT_EQ(kv.state.kv6580Status.dipState, 1);
}

// Whatever was known before, a device that does not answer leaves zeros and no name.
TEST(KV6580Refresh, SilentOrMissingDeviceLeavesTheZeroState) {
    for (const bool silent : {true, false}) {
        SimulatedKV6580 kv;
        // No field is zero, so anything left over from before would show.
        kv.state.kv6580Status = KV6580Status{1, 2, 3, 4, 5, 6, 7, 1};
        kv.state.kv6580Name = u"stale";
        if (silent)
            kv.device->setFaults({.silent = true});
        else
            kv.state.selectedDevice = 0;
        RefreshModel(kv.state, kKV6580Model);
        SCOPED_TRACE(silent ? "silent" : "no device selected");
        EXPECT_EQ(kv.state.kv6580Status.firmwareHi, 0);
        EXPECT_EQ(kv.state.kv6580Status.dipState, 0);
        EXPECT_EQ(kv.state.kv6580Status.scalingCode, 0);
        EXPECT_TRUE(kv.state.kv6580Name.empty());
        // The silent device still receives the one read request; without a selection nothing is
        // sent.
        EXPECT_EQ(kv.device->reportsReceived(), silent ? 1 : 0);
    }
}

TEST(KV6580Name, SendsTheNameFrameAndTheDeviceKeepsIt) {
    SimulatedKV6580 kv;
    kv.state.kv6580Name = u"abc";
    SendModelName(kv.state, kKV6580Model);

    const auto frames = kv.framesWith(kKV6580SetName);
    ASSERT_EQ(frames.size(), 1u);
    // Three characters and the closing zero.
    EXPECT_EQ(frames[0][18], 4);
    EXPECT_EQ(std::vector<uint8_t>(frames[0].begin() + 19, frames[0].begin() + 24),
              (std::vector<uint8_t>{0x61, 0x62, 0x63, 0x00, 0x00}));
    EXPECT_EQ(kv.device->name(), "abc");
    // The reply to the name frame is the full state, which carries the new name back.
    EXPECT_EQ(kv.state.kv6580Name, u"abc");
}

// The state's name is still empty because nothing was refreshed, so sending it clears the name the
// device holds.
TEST(KV6580Name, EmptyNameIsTheZeroByteAlone) {
    SimulatedKV6580 kv;
    kv.device->setName("old");
    SendModelName(kv.state, kKV6580Model);
    const auto frames = kv.framesWith(kKV6580SetName);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][18], 1);
    EXPECT_EQ(frames[0][19], 0);
    EXPECT_EQ(kv.device->name(), "");
}

// The longest name a device holds comes back and goes out again unchanged.
TEST(KV6580Name, LongestDeviceNameRoundTrips) {
    const std::string longest(65, 'L');
    sim::DeviceSetup setup;
    setup.name = longest;
    SimulatedKV6580 kv(setup);
    RefreshModel(kv.state, kKV6580Model);
    ASSERT_EQ(kv.state.kv6580Name, std::u16string(65, u'L'));

    // Clearing the device's name first makes sure that only the frame sent next can bring it back.
    kv.device->setName("");
    SendModelName(kv.state, kKV6580Model);
    // 65 characters and the closing zero.
    EXPECT_EQ(kv.framesWith(kKV6580SetName).at(0)[18], 66);
    EXPECT_EQ(kv.device->name(), longest);
}

}  // namespace

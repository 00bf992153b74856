// The check that a converter takes settings from the computer, run against a simulated
// KV6580 with its own refresh and name transactions.

#include "devicelink/DeviceDiscovery.h"
#include "converters/kv6580/KV6580Model.h"
#include "converters/common/PcControlCheck.h"
#include "converters/models/ControlPanelState.h"
#include "simulator/KV6580Device.h"
#include "simulator/Simulation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

// The KV6580 has no status page of its own check; its descriptor drives the shared one here.
const ConverterModel& kKV6580Check = kKV6580Model;

struct Checked {
    sim::Simulation sim;
    std::shared_ptr<sim::KV6580Device> device;
    ControlPanelState state;
    std::vector<milliseconds> waits;
    std::function<void(int)> onWait;  // runs at the n-th pause (1-based)

    explicit Checked(const sim::DeviceSetup& setup) {
        device = sim.add<sim::KV6580Device>(setup);
        ScanDevices(sim.backend(), state.deviceTable, IsConverterModel);
        state.selectedDevice = 1;
        OpenDevice(sim.backend(), state.deviceTable[0]);
        state.wait = [this](milliseconds pause) {
            waits.push_back(pause);
            if (onWait) onWait(static_cast<int>(waits.size()));
        };
    }

    // The frames the device took: "read" or "name:<bytes>".
    std::vector<std::string> frames() const {
        std::vector<std::string> out;
        for (const auto& f : device->acceptedFrames()) {
            if (f[17] == 0xA0) out.push_back("read");
            if (f[17] == 0xA1) out.push_back("name:" + std::string(f.begin() + 19, f.begin() + 19 + f[18] - 1));
        }
        return out;
    }
};

sim::DeviceSetup Named(const std::string& name) {
    sim::DeviceSetup setup;
    setup.name = name;
    return setup;
}

struct NameCase {
    const char* what;
    std::string deviceName;
    std::string probe;
};

class PcControlNames : public testing::TestWithParam<NameCase> {};

TEST_P(PcControlNames, ProbesWithTheChangedNameAndGivesTheOwnNameBack) {
    const NameCase& c = GetParam();
    Checked check(Named(c.deviceName));
    EXPECT_EQ(ProbePcControl(check.state, kKV6580Check), PcControl::Accepted);
    EXPECT_EQ(check.frames(), (std::vector<std::string>{"read", "name:" + c.probe, "read", "name:" + c.deviceName}));
    EXPECT_EQ(check.device->name(), c.deviceName);
    EXPECT_EQ(check.waits, (std::vector<milliseconds>(3, milliseconds(50))));
}

std::string AllHighBytes() {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; b += 3) bytes.push_back(static_cast<char>(b));
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Cases, PcControlNames,
                         testing::Values(NameCase{"empty", "", "abc"}, NameCase{"oneCharacter", "A", "!"},
                                         NameCase{"exclamation", "!x", "@x"}, NameCase{"plain", "Cam", "!am"},
                                         NameCase{"longest", std::string(127, 'n'), "!" + std::string(126, 'n')},
                                         NameCase{"highBytes", AllHighBytes(), "!" + AllHighBytes().substr(1)}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(PcControlCheck, ADeviceThatIgnoresNamesKeepsItsOwnAndIsReported) {
    sim::DeviceSetup setup = Named("Booth");
    setup.pcControl = false;
    Checked check(setup);
    EXPECT_EQ(ProbePcControl(check.state, kKV6580Check), PcControl::Ignored);
    EXPECT_EQ(check.frames(), (std::vector<std::string>{"read", "name:!ooth", "read"}));
    EXPECT_EQ(check.device->name(), "Booth");
    EXPECT_EQ(check.state.kv6580Name, u"Booth");  // what the device reported
}

// Without an answer to the first read the device's own name is unknown: nothing is written.
TEST(PcControlCheck, NoAnswerToTheFirstReadWritesNothing) {
    for (int fault = 0; fault < 3; ++fault) {
        sim::DeviceSetup setup = Named("Rack A");
        if (fault == 0) setup.faults.silent = true;
        if (fault == 1) setup.faults.wrongMagic = true;
        if (fault == 2) setup.faults.replyDelay = milliseconds(600);
        Checked check(setup);
        EXPECT_EQ(ProbePcControl(check.state, kKV6580Check), PcControl::Ignored) << fault;
        EXPECT_EQ(check.frames(), (std::vector<std::string>{"read"})) << fault;
        EXPECT_EQ(check.device->name(), "Rack A") << fault;
        EXPECT_EQ(check.state.kv6580Name, u"") << fault;
    }
}

// The device took the changed name, but its answer to the read-back was lost: it gets its
// own name back all the same.
TEST(PcControlCheck, ALostReadBackNeverLeavesTheChangedName) {
    Checked check(Named("Rack A"));
    check.onWait = [&](int n) {
        if (n == 2) check.device->setFaults({.silent = true});
    };
    EXPECT_EQ(ProbePcControl(check.state, kKV6580Check), PcControl::Ignored);
    EXPECT_EQ(check.frames(), (std::vector<std::string>{"read", "name:!ack A", "read", "name:Rack A"}));
    EXPECT_EQ(check.device->name(), "Rack A");
}

// A name longer than a name frame can carry back is not put at risk.
TEST(PcControlCheck, ANameTooLongToSendBackIsNotChecked) {
    Checked check(Named(std::string(200, 'n')));
    EXPECT_EQ(ProbePcControl(check.state, kKV6580Check), PcControl::NotChecked);
    EXPECT_EQ(check.frames(), (std::vector<std::string>{"read"}));
    EXPECT_EQ(check.device->name(), std::string(200, 'n'));
}

}  // namespace

// Whether a KV4470 takes settings from the computer: the check writes a changed name, reads it
// back and gives the device its own name again; it never leaves the device renamed.

#include "converters/kv4470/KV4470Commands.h"
#include "converters/common/ModelTransactions.h"
#include "converters/common/PcControlCheck.h"
#include "converters/kv4470/KV4470Model.h"
#include "converters/kv4470/KV4470Transactions.h"
#include "platform/CodePage.h"
#include "tests/converters/kv4470/SimulatedKV4470.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono;
using Commands = std::vector<uint8_t>;

// The name bytes of a name frame, up to its zero.
std::string NameIn(const std::vector<uint8_t>& frame) {
    std::string name;
    for (size_t i = 19; i < frame.size() && frame[i] != 0; ++i) name.push_back(static_cast<char>(frame[i]));
    return name;
}

std::string HighBytes() {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
}

struct NameCase {
    const char* what;
    std::string given;  // as the device is set up (it keeps 65 bytes)
    std::string probe;  // the changed name it is sent
};

TEST(KV4470Check, ReadNameReadNameAndTheDeviceKeepsItsName) {
    const std::string high = HighBytes();
    const NameCase cases[] = {
        {"no name", "", "abc"},
        {"one character", "A", "!"},
        {"starts with !", "!x", "@x"},
        {"65 characters", std::string(65, 'n'), "!" + std::string(64, 'n')},
        {"bytes 0x80 to 0xFF", high, "!" + high.substr(1, 64)},
        {"longer than the staging area", std::string(200, 's'), "!" + std::string(64, 's')},
    };
    for (const auto& c : cases) {
        sim::DeviceSetup setup;
        setup.name = c.given;
        SimulatedKV4470 kv(setup);
        const std::string own = kv.device->name();

        EXPECT_EQ(ProbePcControl(kv.state, kKV4470Model), PcControl::Accepted) << c.what;
        EXPECT_EQ(kv.commands(), (Commands{kKV4470ReadAll, kKV4470SetName, kKV4470ReadAll, kKV4470SetName})) << c.what;
        const auto names = kv.framesWith(kKV4470SetName);
        ASSERT_EQ(names.size(), 2u) << c.what;
        EXPECT_EQ(NameIn(names[0]), c.probe) << c.what;
        EXPECT_EQ(NameIn(names[1]), own) << c.what;
        EXPECT_EQ(kv.device->name(), own) << c.what;
        EXPECT_EQ(platform::ToAnsiCodePage(kv.state.kv4470Name), own) << c.what;
        EXPECT_EQ(kv.waits, (std::vector<milliseconds>(3, milliseconds(50)))) << c.what;
    }
}

// DIP switches not at "Controls-PC": the device answers but keeps its name.
TEST(KV4470Check, ADeviceThatIgnoresTheNameIsNotRenamed) {
    sim::DeviceSetup setup;
    setup.name = "Cam";
    setup.pcControl = false;
    SimulatedKV4470 kv(setup);
    EXPECT_EQ(ProbePcControl(kv.state, kKV4470Model), PcControl::Ignored);
    EXPECT_EQ(kv.commands(), (Commands{kKV4470ReadAll, kKV4470SetName, kKV4470ReadAll}));
    EXPECT_EQ(NameIn(kv.framesWith(kKV4470SetName).at(0)), "!am");
    EXPECT_EQ(kv.device->name(), "Cam");
    EXPECT_EQ(kv.state.kv4470Name, u"Cam");
    EXPECT_EQ(kv.waits.size(), 2u);
}

// Faults during the check: it ends within the transaction limits, never crashes and writes
// no name to a device whose own name it does not know.
TEST(KV4470Check, FaultsEndTheCheckWithinTheLimits) {
    const struct {
        const char* what;
        sim::ConverterFaults faults;
        Commands commands;  // what the device received whole
        bool renamedBeforeItWentAway;
        PcControl result;
    } cases[] = {
        {"silent", {.silent = true}, {kKV4470ReadAll}, false, PcControl::Ignored},
        {"late beyond the read limit", {.replyDelay = milliseconds(600)}, {kKV4470ReadAll}, false, PcControl::Ignored},
        {"wrong magic", {.wrongMagic = true}, {kKV4470ReadAll}, false, PcControl::Ignored},
        {"gone at the first read", {.unplugAfter = 1}, {}, false, PcControl::Ignored},
        {"gone at the changed name", {.unplugAfter = 2}, {kKV4470ReadAll}, false, PcControl::Ignored},
        // The device took the changed name and went away before it could be given its own back.
        {"gone at the read-back", {.unplugAfter = 3}, {kKV4470ReadAll, kKV4470SetName}, true, PcControl::Ignored},
        {"gone at the own name", {.unplugAfter = 4}, {kKV4470ReadAll, kKV4470SetName, kKV4470ReadAll}, true,
         PcControl::Accepted},
        {"gone after the check", {.unplugAfter = 5},
         {kKV4470ReadAll, kKV4470SetName, kKV4470ReadAll, kKV4470SetName}, false, PcControl::Accepted},
    };
    for (const auto& c : cases) {
        sim::DeviceSetup setup;
        setup.name = "Cam";
        setup.faults = c.faults;
        SimulatedKV4470 kv(setup);
        const auto start = steady_clock::now();
        const PcControl result = ProbePcControl(kv.state, kKV4470Model);
        const auto took = steady_clock::now() - start;

        EXPECT_EQ(kv.commands(), c.commands) << c.what;
        EXPECT_EQ(kv.device->name(), c.renamedBeforeItWentAway ? "!am" : "Cam") << c.what;
        // Four transactions at most, each within its 500 ms write and 500 ms read.
        EXPECT_LT(took, milliseconds(4 * 1000 + 500)) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

}  // namespace

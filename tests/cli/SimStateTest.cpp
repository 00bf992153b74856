// --sim-state: a simulated rack that keeps each converter's settings, name, custom slots and
// input format from one korventa run to the next, as a real rack does over power cycles.

#include "tests/cli/RunKorventa.h"
#include "tests/support/TemporaryCurrentDirectory.h"

#include <filesystem>

namespace {

KorventaRun RunInRack(const std::string& devices, std::vector<std::string> args) {
    args.insert(args.begin(), {"--simulate=" + devices, "--sim-state", "rack"});
    return RunKorventa(args);
}

TEST(SimState, WhatOneRunChangesTheNextRunFinds) {
    TemporaryCurrentDirectory cwd;
    const std::string rack = "kv4470,kv6581";
    ASSERT_EQ(RunInRack(rack, {"set", "-d", "1", "output-format=1080p50", "overlays=on"}).status, 0);
    ASSERT_EQ(RunInRack(rack, {"name", "-d", "2", "Studio B"}).status, 0);
    ASSERT_EQ(RunInRack(rack, {"save", "-d", "1", "kept.ini"}).status, 0);
    ASSERT_EQ(RunInRack(rack, {"custom", "-d", "1", "2"}).status, 0);
    const auto field = [](const std::string& key) {
        const std::string kept = ReadWhole("rack/kv4470-1-1.state");
        const auto at = kept.find("\n" + key + "=");
        return at == std::string::npos ? std::string("none") : kept.substr(at + 1, kept.find('\n', at + 1) - at - 1);
    };
    const std::string saved = field("settings").substr(9);
    ASSERT_EQ(RunInRack(rack, {"set", "-d", "1", "output-format=720p60"}).status, 0);

    const KorventaRun get = RunInRack(rack, {"get", "-d", "1", "output-format", "overlays"});
    EXPECT_EQ(get.out, "output-format=720p60\noverlays=ON\n") << get.err;
    EXPECT_NE(RunInRack(rack, {"list"}).out.find("Studio B"), std::string::npos);
    // The drift an earlier run left is found by the next.
    const KorventaRun check = RunInRack(rack, {"check", "-d", "1", "kept.ini"});
    EXPECT_EQ(check.status, 1) << check.out << check.err;
    EXPECT_NE(check.out.find("output-format"), std::string::npos) << check.out;
    // Custom setting 2 holds the settings it was given, not those of now.
    EXPECT_EQ(field("custom2"), "custom2=" + saved);
    EXPECT_NE(field("settings"), "settings=" + saved);

    // Without the directory, every run starts afresh.
    EXPECT_EQ(RunKorventa({"--simulate=" + rack, "get", "-d", "1", "output-format"}).out, "output-format=Follow Input\n");
}

TEST(SimState, AnInputNamedOnTheCommandLineReplacesTheKeptOneAndIsKept) {
    TemporaryCurrentDirectory cwd;
    const auto input = [](const KorventaRun& run) {
        const auto at = run.out.find("SDI Input Status: ");
        return at == std::string::npos ? run.err : run.out.substr(at, run.out.find('\n', at) - at);
    };
    EXPECT_EQ(input(RunInRack("kv4470", {"status"})), "SDI Input Status: 1080p60");
    EXPECT_EQ(input(RunInRack("kv4470:input=20", {"status"})), "SDI Input Status: 525i60");
    EXPECT_EQ(input(RunInRack("kv4470", {"status"})), "SDI Input Status: 525i60");
    // Another model on the port is another converter, with a file of its own.
    EXPECT_EQ(RunInRack("kv6580", {"status"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists("rack/kv6580-1-1.state"));
}

TEST(SimState, AFileThatHoldsNoStateOfTheModelIsPassedOver) {
    TemporaryCurrentDirectory cwd;
    std::filesystem::create_directory("rack");
    { std::ofstream("rack/kv4470-1-1.state") << "model=3\nsettings=01020304\n"; }
    const KorventaRun run = RunInRack("kv4470", {"get", "output-format"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "output-format=Follow Input\n");
    EXPECT_NE(run.err.find("is no kv4470 state"), std::string::npos) << run.err;
}

}  // namespace

// korventa and a converter that another program talks to: it is named with its holder, gets
// its own exit status and is not touched; the others are served. Simulated converters kept in
// a state directory are shared between runs, and locked there.

#include "tests/cli/RunKorventa.h"
#include "tests/support/LockHolderProcess.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

class SharedRack : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korventa-rack-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    KorventaRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--simulate=kv4470,kv4470,kv4470", "--sim-state", dir});
        return RunKorventa(args);
    }
    std::string dir;
};

TEST_F(SharedRack, ALockedConverterIsNamedWithItsHolderAndLeftAloneTheOthersServed) {
    LockHolderProcess flashlane(dir, "usb-1-2", "flashlane");
    ASSERT_GT(flashlane.pid(), 0);
    const std::string holder = "in use by flashlane (pid " + std::to_string(flashlane.pid()) + ")";
    const std::string log = dir + "/reports.log";

    const KorventaRun set = run({"--sim-log", log, "set", "--all", "colour-space=YUV 4:2:2"});
    EXPECT_EQ(set.status, 12) << set.err;
    EXPECT_NE(set.out.find("1 KV4470 /dev/hidraw3: set colour-space=YUV 4:2:2"), std::string::npos) << set.out;
    EXPECT_NE(set.out.find("3 KV4470 /dev/hidraw5: set colour-space=YUV 4:2:2"), std::string::npos) << set.out;
    EXPECT_EQ(set.out.find("2 KV4470"), std::string::npos) << set.out;
    EXPECT_NE(set.err.find("korventa: 2 KV4470: the converter is " + holder), std::string::npos) << set.err;
    // Not one report to it.
    const std::string reports = ReadWhole(log);
    EXPECT_NE(reports.find("OUT /dev/hidraw3 "), std::string::npos);
    EXPECT_EQ(reports.find("OUT /dev/hidraw4 "), std::string::npos);

    // list exits 0 whenever the scan works; each converter's status is its own.
    const KorventaRun list = run({"list", "--json"});
    EXPECT_EQ(list.status, 0) << list.err;
    const auto doc = nlohmann::json::parse(list.out);
    ASSERT_EQ(doc["converters"].size(), 3u);
    EXPECT_EQ(doc["converters"][0]["answers"], true);
    EXPECT_TRUE(doc["converters"][1]["answers"].is_null());
    EXPECT_EQ(doc["converters"][1]["status"], 12);
    EXPECT_NE(doc["converters"][1]["error"].get<std::string>().find(holder), std::string::npos);
    EXPECT_EQ(doc["converters"][2]["answers"], true);
    EXPECT_NE(run({"list"}).out.find("2  KV4470  -               -   (in use)          1-2   /dev/hidraw4"),
              std::string::npos);

    // A holder that crashes leaves nothing behind that locks.
    flashlane.kill();
    EXPECT_EQ(run({"set", "-d", "2", "colour-space=YUV 4:2:2"}).status, 0);
}

TEST_F(SharedRack, NothingStaysLockedAfterARun) {
    const KorventaRun done = run({"list"});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(LockHolderProcess::Try(dir, "usb-1-1", "flashlane"), "held");
}

}  // namespace

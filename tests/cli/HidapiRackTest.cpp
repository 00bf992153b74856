// korventa's commands on the hidapi backend that users run, over the stand-in hidapi library
// and sysfs tree: converters served side by side, each on its own node, none entered by two
// calls at once, each with the USB port that sysfs gives it.

#include "cli/Commands.h"
#include "cli/ConverterAccess.h"
#include "platform/Trace.h"
#include "platform/hid/HidapiBackend.h"
#include "tests/platform/ConverterNode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

// A KV4470's full-state reply as the kernel hands it out (no report ID), its name "Rack <n>".
std::vector<uint8_t> KV4470Reply(int n) {
    std::vector<uint8_t> reply(255, 0);
    reply[0] = 0xA5;
    reply[1] = 0x6C;
    reply[17] = 0x50;  // the command byte (18 with the report ID)
    reply[18] = 1;     // firmware
    reply[19] = 44;
    const std::string name = "#Rack " + std::to_string(n) + "#";
    std::copy(name.begin(), name.end(), reply.begin() + 29);
    return reply;
}

class HidapiRack : public testing::Test {
protected:
    fakehid::FakeSysfs sysfs;
    std::optional<platform::HidapiBackend> backend;
    std::vector<std::shared_ptr<fakehid::Device>> devices;

    // Converters on nodes 1..count (USB ports 1-1 ...); the `silent` one never answers.
    void plug(int count, int silent) {
        fakehid::Reset();
        platform::SetTraceEnabled(false);  // as korventa runs: its standard output is its results
        for (int n = 1; n <= count; ++n) {
            fakehid::DeviceSetup setup;
            setup.path = sysfs.addHidraw("hidraw" + std::to_string(n), "0003:0483:5750.001" + std::to_string(n),
                                         "1-" + std::to_string(n) + ":1.0", fakehid::kConverterDescriptor);
            setup.releaseNumber = 1;  // KV4470s
            auto device = fakehid::Plug(setup);
            if (n != silent)
                device->answer = [n](int, std::span<const uint8_t>) {
                    return std::vector<fakehid::InputReport>{{KV4470Reply(n), milliseconds(20)}};
                };
            devices.push_back(device);
        }
        backend.emplace(sysfs.root());
    }

    nlohmann::json run(Options options) {
        options.json = true;
        ConverterAccess access(*backend);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        RunCommand(access, options);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        const nlohmann::json doc = nlohmann::json::parse(out, nullptr, false);
        EXPECT_TRUE(doc.is_object()) << out << err;
        return doc;
    }
};

TEST_F(HidapiRack, ListAndSaveServeEachNodeOnItsOwnWithItsPort) {
    plug(4, 2);
    Options list;
    list.command = "list";
    const nlohmann::json listed = run(list);
    ASSERT_EQ(listed["converters"].size(), 4u);
    const bool answers[] = {true, false, true, true};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(listed["converters"][i]["path"], devices[i]->path());
        EXPECT_EQ(listed["converters"][i]["answers"], answers[i]) << i;
        if (answers[i]) {
            EXPECT_EQ(listed["converters"][i]["name"], "Rack " + std::to_string(i + 1));
        }
    }

    const auto dir = std::filesystem::path(testing::TempDir()) / ("korventa-hidapi-rack-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Options save;
    save.command = "save";
    save.all = true;
    save.words = {(dir / "{port}-{name}.ini").string()};
    const nlohmann::json saved = run(save);
    EXPECT_EQ(saved["status"], 5);  // the silent one
    for (const char* file : {"1-1-Rack 1.ini", "1-3-Rack 3.ini", "1-4-Rack 4.ini"})
        EXPECT_TRUE(std::filesystem::exists(dir / file)) << file;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 3);
    std::filesystem::remove_all(dir);

    // Every converter was read by one caller at a time, and every handle was closed.
    EXPECT_EQ(fakehid::OverlappingCalls(), 0);
    for (const auto& device : devices) EXPECT_EQ(device->openHandles(), 0) << device->path();
}

// Where sysfs cannot say the converters' USB ports, a converter coming back from its restart
// could not be told from another: the upgrade says so and takes one converter after the
// other (none here answers its loader's steps, so each fails on its own).
TEST_F(HidapiRack, WithoutUsbPortsFromSysfsTheUpgradeTakesOneConverterAfterAnother) {
    plug(2, 0);
    std::mutex mutex;
    std::vector<int> order;  // the converter of every report, as they arrive
    for (int n = 1; n <= 2; ++n) {
        sysfs.breakNode("hidraw" + std::to_string(n));
        devices[static_cast<size_t>(n - 1)]->answer = [&, n](int, std::span<const uint8_t>) {
            std::lock_guard lock(mutex);
            order.push_back(n);
            return std::vector<fakehid::InputReport>{};
        };
    }
    const std::string package = std::string(testing::TempDir()) + "portless-" + std::to_string(::getpid()) + ".fpk";
    {
        std::ofstream file(package, std::ios::binary);
        std::vector<char> bytes(72 + 44 + 512, 0);
        bytes[64] = 1;                                // version
        bytes[68] = 1;                                // one image
        std::memcpy(&bytes[72], "Fpga_app", 8);       // its record: name, id 1, 512 bytes
        bytes[72 + 32] = 1;
        bytes[72 + 36] = 0;
        bytes[72 + 37] = 2;
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    Options upgrade;
    upgrade.command = "upgrade";
    upgrade.all = true;
    upgrade.words = {package};
    flashlane::UpgradeTiming timing;
    timing.replyLimit = milliseconds(100);
    timing.slowReplyLimit = milliseconds(150);
    timing.writeLimit = milliseconds(200);
    upgrade.upgradeTiming = timing;
    testing::internal::CaptureStderr();
    upgrade.json = true;
    ConverterAccess access(*backend);
    testing::internal::CaptureStdout();
    RunCommand(access, upgrade);
    const nlohmann::json doc = nlohmann::json::parse(testing::internal::GetCapturedStdout(), nullptr, false);
    const std::string err = testing::internal::GetCapturedStderr();
    std::filesystem::remove(package);

    EXPECT_NE(err.find("korventa: the converters' USB ports cannot be read from sysfs, so several converters cannot "
                       "be upgraded at once; they are upgraded one after another"),
              std::string::npos)
        << err;
    ASSERT_EQ(doc["converters"].size(), 2u) << doc;
    for (const auto& entry : doc["converters"]) EXPECT_EQ(entry["status"], 9) << entry;
    // Every report of the first converter came before the first of the second.
    ASSERT_FALSE(order.empty());
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << testing::PrintToString(order);
    EXPECT_EQ(order.front(), 1);
    EXPECT_EQ(order.back(), 2);
}

}  // namespace

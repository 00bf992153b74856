// korventa upgrade over a rack: several converters upgraded at once with a fault on one or
// two of them. Each converter gets its own status, code and error in the JSON document, its
// loader receives its own images and no other's, the good ones finish, and the exit status
// is the worst of them. The timed cases run on the instant link and on the full-speed one.

#include "tests/cli/InProcessKorventa.h"
#include "tests/support/FpkWriter.h"
#include "tests/support/LockHolderProcess.h"
#include "tests/support/UpgradeCases.h"

#include <cstdlib>
#include <filesystem>

using nlohmann::json;

namespace {

// One FPGA image then one MCU image, 1300 bytes each.
fpk::Package TwoImages() { return upgrade_cases::FaultPackage(); }
fpk::Package McuImage() { return {.images = {{"mcu_app", 2, {}, 0x08004000, fpk::Pattern(1300, 5)}}}; }

// What one converter's entry of the document says.
struct Outcome {
    int status;
    const char* code;   // null: none
    bool leftInLoader;
    const char* error;  // a part of its error; null: no error
};

class RackUpgrade : public InProcess {
protected:
    // Each converter's entry in the order of the rack, checked against what it should say.
    void expectEntries(const json& doc, const std::vector<Outcome>& outcomes) {
        ASSERT_EQ(doc["converters"].size(), outcomes.size()) << doc.dump(2);
        for (size_t i = 0; i < outcomes.size(); ++i) {
            SCOPED_TRACE("converter " + std::to_string(i + 1));
            const json& entry = doc["converters"][i];
            const Outcome& expected = outcomes[i];
            EXPECT_EQ(entry["number"], i + 1);
            EXPECT_EQ(entry["status"], expected.status) << entry.dump(2);
            // Every entry has the upgrade's fields, also one whose upgrade never began.
            ASSERT_TRUE(entry.contains("code") && entry.contains("tool-message") && entry.contains("left-in-loader"))
                << entry.dump(2);
            EXPECT_EQ(entry["code"], expected.code ? json(expected.code) : json()) << entry.dump(2);
            EXPECT_EQ(entry["left-in-loader"], expected.leftInLoader) << entry.dump(2);
            if (expected.error)
                EXPECT_TRUE(Has(entry.value("error", ""), expected.error)) << entry.dump(2);
            else
                EXPECT_FALSE(entry.contains("error")) << entry.dump(2);
        }
    }

    // The images the loader of converter `i` completed are those of `package` in its order,
    // the first `count` of them, each the bytes of the package.
    void expectWritten(size_t i, const fpk::Package& package, size_t count) {
        SCOPED_TRACE("the loader of converter " + std::to_string(i + 1));
        const auto images = loader(i)->images();
        ASSERT_EQ(images.size(), count);
        for (size_t n = 0; n < count; ++n) EXPECT_TRUE(images[n].bytes == package.images[n].data) << "image " << n;
        EXPECT_EQ(loader(i)->framesRejected(), 0);
    }
};

// The rack's converters with the link of the parameter: "kv4470:link=full:restart=50".
class RackUpgradeOnLink : public RackUpgrade, public ::testing::WithParamInterface<bool> {
protected:
    std::string rack(const std::vector<std::string>& converters) const {
        std::string list;
        for (const std::string& options : converters)
            list += std::string(list.empty() ? "" : ",") + "kv4470" + (GetParam() ? ":link=full" : "") +
                    (options.empty() ? "" : ":" + options);
        return "--simulate=" + list;
    }
};

// A package cut short is refused once, before the rack is looked at: not a report reaches
// any converter or its loader.
TEST_F(RackUpgrade, BrokenPackageIsRefusedBeforeAnythingIsSent) {
    auto package = TwoImages();
    package.cutTo = 72 + 44 + 1300 + 44 + 10;
    const std::string path = fpk::Write(fpk::TempPath("rack-cut.fpk"), package);
    const KorventaRun result = run({"--simulate=kv4470,kv6581,kv4470", "upgrade", "--all", path, "--json"});
    EXPECT_EQ(result.status, 8) << result.err;
    const json doc = Json(result.out);
    EXPECT_EQ(doc["status"], 8);
    EXPECT_TRUE(Has(doc.value("error", ""), "Invalid upgrade file: the data of image 2 end early.")) << doc.dump(2);
    ASSERT_EQ(simulation->converters().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(simulation->converters()[i]->reportsReceived(), 0) << "converter " << i + 1;
        EXPECT_EQ(loader(i)->framesReceived(), 0) << "converter " << i + 1;
    }
}

// Among good converters, one unplugged in the middle of its MCU image, one that never comes
// back from its restart into the loader, one that leaves a block of its FPGA image
// unanswered: each its own status and code, the good ones written in full.
TEST_P(RackUpgradeOnLink, EachFaultyConverterGetsItsOwnStatusAndTheOthersFinish) {
    const auto package = TwoImages();
    const std::string path = fpk::Write(fpk::TempPath("rack-faults.fpk"), package);
    const KorventaRun result = run(
        {rack({"", "unplug=11@2", "restart=never", "", "noreply=41@1"}), "upgrade", "--all", path, "--json"});
    EXPECT_EQ(result.status, 10) << result.err;
    const json doc = Json(result.out);
    EXPECT_EQ(doc["status"], 10);
    expectEntries(doc, {
                           {0, nullptr, false, nullptr},
                           {10, "0x0011", true, "the converter went away"},
                           {10, "0x0010", true, "its loader did not appear on USB port 1-3"},
                           {0, nullptr, false, nullptr},
                           {9, "0x0041", false, "the converter did not answer"},
                       });
    expectWritten(0, package, 2);
    expectWritten(1, package, 1);  // the FPGA image before the one it left in
    expectWritten(2, package, 1);
    expectWritten(3, package, 2);
    expectWritten(4, package, 0);
    EXPECT_EQ(loader(2)->restarts(), 0);
}

// The first converter's loader comes back 600 ms after the switch, the second's after 50 ms
// (restart=MS: to leave the bus, and as long again to come back): each converter finds its
// own on the port it left, and each loader receives the one MCU image, once.
TEST_P(RackUpgradeOnLink, LoadersComingBackInTheOppositeOrderEachGetTheirOwnImage) {
    const auto package = McuImage();
    const std::string path = fpk::Write(fpk::TempPath("rack-order.fpk"), package);
    const KorventaRun result = run({rack({"restart=300", "restart=25"}), "upgrade", "--all", path, "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    expectEntries(Json(result.out), {{0, nullptr, false, nullptr}, {0, nullptr, false, nullptr}});
    for (size_t i = 0; i < 2; ++i) {
        expectWritten(i, package, 1);
        EXPECT_TRUE(loader(i)->images().at(0).mcu);
        EXPECT_EQ(loader(i)->restarts(), 1);
    }
}

// A loader that comes back on the other converter's port is not taken, neither once that
// converter is done, nor while that converter is still there before its own restart: the
// converter it strayed from fails, the other one is written through its own loader.
TEST_P(RackUpgradeOnLink, ALoaderBackOnTheOtherConvertersPortIsNotTaken) {
    const auto package = McuImage();
    const std::string path = fpk::Write(fpk::TempPath("rack-astray.fpk"), package);
    const struct {
        const char* what;
        std::vector<std::string> rack;
    } cases[] = {
        {"back after the other converter's loader", {"restart=300:back-port=1-2", "restart=25"}},
        {"back before the other converter left", {"restart=25:back-port=1-2", "restart=300"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const KorventaRun result = run({rack(c.rack), "upgrade", "--all", path, "--json"});
        EXPECT_EQ(result.status, 10) << result.err;
        expectEntries(Json(result.out), {{10, "0x0010", true, "its loader did not appear on USB port 1-1"},
                                         {0, nullptr, false, nullptr}});
        EXPECT_EQ(loader(0)->restarts(), 1);  // it came back, where it was not looked for
        expectWritten(0, package, 0);
        expectWritten(1, package, 1);
    }
}

// A loader that comes back on another port, or on one that sysfs cannot say: its converter
// fails, naming the port it was waited for on; the others go on.
TEST_P(RackUpgradeOnLink, ALoaderBackOnAnotherPortOrOnNoneFailsItsConverterAlone) {
    const auto package = TwoImages();
    const std::string path = fpk::Write(fpk::TempPath("rack-port.fpk"), package);
    const KorventaRun result = run({rack({"restart=50", "restart=50:back-port=1-9", "restart=50",
                                          "restart=50:back-port=none"}),
                                    "upgrade", "--all", path, "--json"});
    EXPECT_EQ(result.status, 10) << result.err;
    expectEntries(Json(result.out), {
                                        {0, nullptr, false, nullptr},
                                        {10, "0x0010", true, "its loader did not appear on USB port 1-2"},
                                        {0, nullptr, false, nullptr},
                                        {10, "0x0010", true, "its loader did not appear on USB port 1-4"},
                                    });
    for (const size_t good : {0, 2}) expectWritten(good, package, 2);
    for (const size_t astray : {1, 3}) {
        expectWritten(astray, package, 1);  // the FPGA image, before the switch
        EXPECT_EQ(loader(astray)->restarts(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, RackUpgradeOnLink, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "FullSpeed" : "Instant"; });

// A converter another program talks to is not touched: status 12 naming the holder, nothing
// sent to it; the others are upgraded.
TEST_F(RackUpgrade, ALockedConverterIsLeftAloneAndTheOthersFinish) {
    char pattern[] = "/tmp/korventa-rack-upgrade-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const auto package = TwoImages();
    const std::string path = fpk::Write(fpk::TempPath("rack-locked.fpk"), package);
    {
        LockHolderProcess flashlane(dir, "usb-1-2", "flashlane");
        ASSERT_GT(flashlane.pid(), 0);
        const KorventaRun result =
            run({"--simulate=kv4470,kv4470,kv4470", "--sim-state", dir, "upgrade", "--all", path, "--json"});
        EXPECT_EQ(result.status, 12) << result.err;
        expectEntries(Json(result.out),
                      {{0, nullptr, false, nullptr},
                       {12, nullptr, false, ("in use by flashlane (pid " + std::to_string(flashlane.pid()) + ")").c_str()},
                       {0, nullptr, false, nullptr}});
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(simulation->converters().at(1)->reportsReceived(), 0);
    EXPECT_EQ(loader(1)->framesReceived(), 0);
    for (const size_t good : {0, 2}) expectWritten(good, package, 2);
}

}  // namespace

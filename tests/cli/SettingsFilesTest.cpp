// Settings files as the panel's Load Settings takes them: each converter by its own model's
// keys, a file of shared keys, a file two models saved into, a row that is kept, not sent.

#include "tests/cli/RunKorventa.h"

#include <nlohmann/json.hpp>

namespace {

const std::string kKV4470Read = "00 A5 6C 14 02 81 01 03 00 00 00 00 00 00 00 00 00 50 00 ";
const std::string kKV6581Read = "00 A5 6C 14 02 81 01 03 00 00 00 00 00 00 00 00 00 80 C9 F0 80 00 ";

class KorventaSettingsFiles : public testing::Test {
protected:
    void SetUp() override {
        dir_ = testing::TempDir() + "/korventa-files-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        const std::string file = dir_ + "/" + name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // The frames of a run that changed something (the reads left out).
    std::vector<std::string> changes() const { return ChangeFrames(log(), {kKV4470Read, kKV6581Read}); }
    std::string log() const { return dir_ + "/sim.log"; }
    std::string dir_;
};

const std::string kSharedKeysOnly =
    "[Page_Overlays]\r\nVirtical Margin=42\r\nHoriznoal Margin=17\r\nOverlays Enable=2\r\n";

TEST_F(KorventaSettingsFiles, AFileOfSharedKeysLoadsIntoTheNamedConverterAndAllNeedsAModel) {
    const std::string file = write("shared.ini", kSharedKeysOnly);
    const struct {
        std::vector<std::string> args;
        int status;
        size_t frames;      // apply-all frames sent
        std::string error;  // on stderr
    } cases[] = {
        {{"--simulate=kv4470,kv6581", "load", "-d", "KV4470", file}, 0, 1, ""},
        {{"--simulate=kv4470,kv6581", "load", "-d", "1", "-d", "2", file}, 0, 2, ""},
        {{"--simulate=kv4470,kv6581", "check", "-d", "KV6581", file}, 1, 0, ""},
        {{"--simulate=kv4470,kv6581", "load", "--all", file}, 2, 0, "--model KV4470 or --model KV6581"},
        {{"--simulate=kv4470,kv6581", "check", "--all", file}, 2, 0, "--model"},
        {{"--simulate=kv4470,kv4470,kv6581", "load", "--all", "--model", "kv4470", file}, 0, 2, ""},
        {{"--simulate=kv4470", "load", "--model", "KV9", file}, 2, 0, "no model is called 'KV9'"},
        {{"--simulate=kv6580", "load", file}, 7, 0, "none of the keys of a KV6580 settings file"},
        {{"--simulate=kv4470,kv6581", "load", "-d", "2", "--model", "KV4470", file}, 7, 0, "taken as KV4470"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--sim-log", log()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(testing::PrintToString(c.args));
        const KorventaRun run = RunKorventa(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(changes().size(), c.frames);
        if (!c.error.empty()) {
            EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        }
    }
}

// A file both models saved into (each save keeps the other's keys) loads into either by its
// own keys, and --all then asks which model is meant.
TEST_F(KorventaSettingsFiles, AFileBothModelsSavedIntoLoadsIntoEach) {
    const std::string file = dir_ + "/both.ini";
    ASSERT_EQ(RunKorventa({"--simulate=kv4470", "save", file}).status, 0);
    ASSERT_EQ(RunKorventa({"--simulate=kv6581", "save", file}).status, 0);
    for (const std::string model : {"KV4470", "KV6581"}) {
        SCOPED_TRACE(model);
        const KorventaRun check = RunKorventa({"--simulate=kv4470,kv6581", "check", "-d", model, file});
        EXPECT_EQ(check.status, 0) << check.err;
        const KorventaRun load = RunKorventa({"--simulate=kv4470,kv6581", "load", "-d", model, file});
        EXPECT_EQ(load.status, 0) << load.err;
    }
    EXPECT_EQ(RunKorventa({"--simulate=kv4470,kv6581", "check", "--all", file}).status, 2);
    // Keys of one model only still name it for --all.
    const std::string kv6581 = write("mirror.ini", "[Page_Overlays]\r\nMirror Image=1\r\n");
    EXPECT_EQ(RunKorventa({"--simulate=kv4470,kv6581", "check", "--all", kv6581}).status, 1);
    EXPECT_EQ(RunKorventa({"--simulate=kv4470", "load", kv6581}).status, 7);
}

// An output format row the format table has no code for is kept, not sent: no refusal.
TEST_F(KorventaSettingsFiles, ARowWithoutAFormatCodeIsNoRefusal) {
    const std::string file = write("row30.ini", "[Page_Scale/Output]\r\nOutput Format=30\r\nHDMI Output Type=1\r\n");
    const KorventaRun run = RunKorventa({"--sim-log", log(), "--simulate=kv4470", "load", file, "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(changes().size(), 1u);
    const auto doc = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_EQ(doc["converters"][0]["not-taken"], nlohmann::json::array());
}

}  // namespace

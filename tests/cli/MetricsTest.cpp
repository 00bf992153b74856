// korventa metrics: the series of each converter as a scraper reads them, and the textfile
// written whole for node_exporter.

#include "tests/cli/ExpositionParser.h"
#include "tests/cli/RunKorventa.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The names hold what the format must escape, and Windows-1252 letters.
const std::string kRack = "--simulate=kv4470:name=Say \"hi\" C\\d,kv6581:silent,kv6580:signal=off:name=Two\nLines,"
                          "kv4470:name=Caf\xc3\xa9 \xe2\x82\xac:input=5:link=full";

TEST(KorventaMetrics, EveryConverterWithItsSeries) {
    const KorventaRun run = RunKorventa({kRack, "metrics"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Exposition e = ParseExposition(run.out);
    ASSERT_EQ(e.error, "") << run.out;
    const auto at = [](int hidraw) { return std::map<std::string, std::string>{{"path", "/dev/hidraw" + std::to_string(hidraw)}}; };
    EXPECT_EQ(e.value("korventa_converters"), 4);
    EXPECT_EQ(e.families.at("korventa_up").type, "gauge");
    EXPECT_EQ(e.value("korventa_up", at(3)), 1);
    EXPECT_EQ(e.value("korventa_up", at(4)), 0);
    EXPECT_EQ(e.value("korventa_up", at(5)), 1);
    EXPECT_EQ(e.value("korventa_info", {{"path", "/dev/hidraw3"}, {"model", "KV4470"}, {"firmware", "Ver 1.2.4.4"},
                                         {"name", "Say \"hi\" C\\d"}}),
              1);
    EXPECT_EQ(e.value("korventa_info", {{"path", "/dev/hidraw5"}, {"name", "Two\nLines"}}), 1);
    EXPECT_EQ(e.value("korventa_info", {{"path", "/dev/hidraw6"}, {"name", "Caf\xc3\xa9 \xe2\x82\xac"}}), 1);
    // A silent converter is known by its model and path only.
    EXPECT_EQ(e.value("korventa_info", {{"path", "/dev/hidraw4"}, {"model", "KV6581"}, {"firmware", ""}, {"name", ""}}),
              1);
    // Every info sample names the USB port (empty where the backend reports none).
    for (const ExpositionSample& info : e.families.at("korventa_info").samples) EXPECT_EQ(info.labels.count("port"), 1u);
    EXPECT_EQ(e.value("korventa_input_signal", at(3)), 1);
    EXPECT_EQ(e.value("korventa_input_signal", at(5)), 0);
    EXPECT_EQ(e.value("korventa_input_signal", at(6)), 1);
    EXPECT_EQ(e.value("korventa_input_format_code", at(6)), 5);
    EXPECT_FALSE(e.value("korventa_input_signal", at(4)));  // unknown, not 0
    EXPECT_FALSE(e.value("korventa_exchange_seconds", at(4)));
    // No file given: no drift to tell.
    EXPECT_EQ(e.families.count("korventa_settings_drift"), 0u);
    // The full-speed link takes 10 ms out and 1 ms back for the read.
    EXPECT_GE(e.value("korventa_exchange_seconds", at(6)).value_or(0), 0.011);
    EXPECT_GE(e.value("korventa_scrape_duration_seconds").value_or(0), 0.011);
}

TEST(KorventaMetrics, DriftCountsTheKeysThatDifferFromTheFileOfTheModel) {
    const std::string file = testing::TempDir() + "/metrics-kv6581.ini";
    std::ofstream(file) << "[Page_Scale/Output]\nOutput Format=3\nOutput Source From=0\nAudio Source From=1\n"
                           "[Page_Overlays]\nOverlays Enable=0\nVirtical Margin=0\nHoriznoal Margin=0\n"
                           "Mirror Image=0\nScreen Freeze=0\n[Page_Func]\nConfiguration=0\n";
    const KorventaRun run = RunKorventa({"--simulate=kv6581,kv4470,kv6581:silent", "metrics", "--file", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const Exposition e = ParseExposition(run.out);
    ASSERT_EQ(e.error, "");
    EXPECT_EQ(e.value("korventa_settings_drift", {{"path", "/dev/hidraw3"}}), 2);
    EXPECT_FALSE(e.value("korventa_settings_drift", {{"path", "/dev/hidraw4"}}));  // no file of its model
    EXPECT_FALSE(e.value("korventa_settings_drift", {{"path", "/dev/hidraw5"}}));  // silent

    const KorventaRun unreadable = RunKorventa({"--simulate", "metrics", "--file", file + ".missing"});
    EXPECT_EQ(unreadable.status, 7);
    EXPECT_EQ(unreadable.out, "");
}

TEST(KorventaMetrics, TextfileIsReplacedWholeAndLeftAloneOnFailure) {
    const fs::path dir = fs::path(testing::TempDir()) / "metrics-textfile";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "korventa.prom";
    std::ofstream(file) << "# an older scrape\n";
    const KorventaRun run = RunKorventa({"--simulate=kv4470", "metrics", "--textfile", dir.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string text = ReadWhole(file);
    const Exposition e = ParseExposition(text);
    EXPECT_EQ(e.error, "");
    EXPECT_EQ(e.value("korventa_converters"), 1);
    // Nothing left beside it, and node_exporter (another user) may read it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IROTH);

    // A directory that is not there, or no directory: an error, and nothing written.
    for (const fs::path& wrong : {dir / "none", file}) {
        const KorventaRun failed = RunKorventa({"--simulate=kv4470", "metrics", "--textfile", wrong.string()});
        EXPECT_EQ(failed.status, 7) << wrong;
        EXPECT_NE(failed.err.find("is not a directory"), std::string::npos) << failed.err;
    }
    EXPECT_EQ(ReadWhole(file), text);
}

TEST(KorventaMetrics, UsageErrors) {
    EXPECT_EQ(RunKorventa({"--simulate", "metrics", "--json"}).status, 2);
    EXPECT_EQ(RunKorventa({"--simulate", "metrics", "-d", "1"}).status, 2);
    EXPECT_EQ(RunKorventa({"--simulate", "metrics", "--textfile"}).status, 2);
}

}  // namespace

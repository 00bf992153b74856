// korventa on a rack of simulated converters served side by side: each converter gets the
// frames it gets when it is served alone, the output keeps the order of `list`, and a faulty
// converter costs only its own time limits, never another converter's.

#include "tests/cli/RunKorventa.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

using nlohmann::json;

namespace {

// Two of each model on full-speed links: the exchanges of different converters overlap.
const std::string kRack =
    "--simulate=kv4470:link=full,kv6581:link=full,kv6580:link=full,kv4470:link=full:name=Rack B,"
    "kv6581:link=full,kv6580:link=full";
constexpr int kRackSize = 6;

// A file or folder of this test process's own in the temporary directory (other test runs on
// the machine may use the same names at the same time).
std::string OwnTemp(const std::string& name) {
    return testing::TempDir() + "/" + name + "-" + std::to_string(::getpid());
}

struct TracedLine {
    double time;
    std::string text;  // without the time column
};

// The report lines (OUT and IN) of each device path in a trace, in order.
std::map<std::string, std::vector<TracedLine>> ReportsByDevice(const std::string& log) {
    std::map<std::string, std::vector<TracedLine>> reports;
    std::istringstream lines(ReadWhole(log));
    for (std::string timed; std::getline(lines, timed);) {
        const std::string line(platform::TraceLineWithoutTime(timed));
        if (line.rfind("OUT ", 0) != 0 && line.rfind("IN ", 0) != 0) continue;
        std::istringstream fields(line);
        std::string direction, path;
        fields >> direction >> path;
        reports[path].push_back({std::stod(timed), line});
    }
    return reports;
}

std::vector<std::string> Texts(const std::vector<TracedLine>& lines) {
    std::vector<std::string> texts;
    for (const TracedLine& line : lines) texts.push_back(line.text);
    return texts;
}

// The same command for converter k alone: its -d in place of --all and of the others' -d.
std::vector<std::string> Alone(const std::vector<std::string>& args, int k) {
    std::vector<std::string> alone;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-d") {
            ++i;
            continue;
        }
        if (args[i] != "--all") alone.push_back(args[i]);
    }
    alone.insert(alone.begin() + 1, {"-d", std::to_string(k)});
    return alone;
}

// The plain output without the lines that name a converter before its part (status, get).
std::string WithoutHeadings(const std::string& out) {
    std::istringstream lines(out);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.empty() || line.back() != ':' || line.find(" /dev/") == std::string::npos) kept += line + "\n";
    return kept;
}

KorventaRun RunOnRack(const std::string& log, const std::vector<std::string>& args) {
    std::vector<std::string> full = {kRack, "--sim-log", log};
    full.insert(full.end(), args.begin(), args.end());
    return RunKorventa(full);
}

TEST(KorventaRack, EachConverterGetsTheFramesItGetsAloneAndTheOutputKeepsListOrder) {
    const std::string dir = OwnTemp("korventa-rack");
    std::filesystem::create_directories(dir);
    const std::string log = dir + "/parallel.log", aloneLog = dir + "/alone.log";
    const std::string file = dir + "/kv4470.ini";
    ASSERT_EQ(RunOnRack(aloneLog, {"save", "-d", "1", file}).status, 0);
    // The converters come first in list, the foreign interface after them.
    const json listed = json::parse(RunOnRack(aloneLog, {"list", "--no-query", "--json"}).out, nullptr, false);
    ASSERT_GE(listed["converters"].size(), static_cast<size_t>(kRackSize));

    const std::vector<std::vector<std::string>> commands = {
        {"status", "--all"},
        {"get", "--all"},
        {"set", "--all", "overlays=OFF", "vertical-margin=12"},
        {"check", "--all", file},
        {"load", "--all", file},
        {"custom", "-d", "1", "-d", "2", "-d", "4", "-d", "5", "2"},
        {"defaults", "-d", "1", "-d", "2", "-d", "4", "-d", "5"},
        {"save", "--all", dir + "/{number}-{model}.ini"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front());
        const KorventaRun parallel = RunOnRack(log, args);
        const auto reports = ReportsByDevice(log);
        std::string aloneOut, aloneErr;
        int worst = 0;
        for (int k = 1; k <= kRackSize; ++k) {
            // A converter the command does not take (a model without the keys, another model's
            // file) is no part of the parallel run.
            if (!reports.contains(listed["converters"][k - 1]["path"].get<std::string>())) continue;
            const KorventaRun alone = RunOnRack(aloneLog, Alone(args, k));
            aloneOut += alone.out;
            aloneErr += alone.err;
            worst = std::max(worst, alone.status);
            const auto aloneReports = ReportsByDevice(aloneLog);
            ASSERT_EQ(aloneReports.size(), 1u) << "converter " << k << " alone";
            const auto& [path, lines] = *aloneReports.begin();
            ASSERT_TRUE(reports.contains(path)) << path;
            EXPECT_EQ(Texts(reports.at(path)), Texts(lines)) << "converter " << k << " " << path;
        }
        EXPECT_EQ(parallel.status, worst);
        EXPECT_EQ(WithoutHeadings(parallel.out), aloneOut);
        EXPECT_EQ(parallel.err, aloneErr);
    }
    // list: the same frames and lines as one converter after the other.
    const KorventaRun all = RunOnRack(log, {"list"});
    const KorventaRun serial = RunOnRack(aloneLog, {"list", "-j", "1"});
    EXPECT_EQ(all.out, serial.out);
    const auto parallelReports = ReportsByDevice(log), serialReports = ReportsByDevice(aloneLog);
    ASSERT_EQ(parallelReports.size(), serialReports.size());
    ASSERT_GE(parallelReports.size(), static_cast<size_t>(kRackSize));
    for (const auto& [path, lines] : serialReports) {
        ASSERT_TRUE(parallelReports.contains(path)) << path;
        EXPECT_EQ(Texts(parallelReports.at(path)), Texts(lines)) << path;
    }
    // The files of save: one per converter that has a settings file, as each alone wrote it.
    for (const char* name : {"1-KV4470.ini", "2-KV6581.ini", "4-KV4470.ini", "5-KV6581.ini"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + name)) << name;
    EXPECT_FALSE(std::filesystem::exists(dir + "/3-KV6580.ini"));
    std::filesystem::remove_all(dir);
}

// Good converters among every kind of fault: each gets its own status in list order, and the
// good ones on full-speed links are done before the silent one's 500 ms limit has run out,
// wherever they stand (the late one takes 300 ms an exchange of its own).
TEST(KorventaRack, FaultyConvertersCostOnlyTheirOwnLimits) {
    const std::string log = OwnTemp("korventa-rack-faults.log");
    const KorventaRun run = RunKorventa(
        {"--simulate=kv4470:link=full,kv4470:silent,kv4470:link=full:late=300,kv4470:stall=1500,"
         "kv4470:link=full:unplug-after=1,kv4470:denied,kv4470:link=full:dip=off,kv4470:link=full",
         "--sim-log", log, "set", "--all", "overlays=OFF", "--json"});
    EXPECT_EQ(run.status, 6);  // the worst: DIP switches
    const json doc = json::parse(run.out, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << run.out;
    ASSERT_EQ(doc["converters"].size(), 8u);
    const int expected[] = {0, 5, 0, 5, 5, 4, 6, 0};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(doc["converters"][i]["number"], static_cast<int>(i) + 1);
        EXPECT_EQ(doc["converters"][i]["status"], expected[i]) << i;
    }
    // Standard error names the failing converters in list order.
    std::istringstream errors(run.err);
    std::vector<std::string> named;
    for (std::string line; std::getline(errors, line);) named.push_back(line.substr(0, line.find(':', 10)));
    EXPECT_EQ(named, (std::vector<std::string>{"korventa: 2 KV4470", "korventa: 4 KV4470", "korventa: 5 KV4470",
                                               "korventa: 6 KV4470", "korventa: 7 KV4470"}));

    const auto reports = ReportsByDevice(log);
    const std::string silent = doc["converters"][1]["path"];
    ASSERT_TRUE(reports.contains(silent));
    const double silentGivenUp = reports.at(silent).front().time + 0.5;
    for (const size_t good : {0u, 7u}) {
        const std::string path = doc["converters"][good]["path"];
        ASSERT_TRUE(reports.contains(path));
        EXPECT_LT(reports.at(path).back().time, silentGivenUp) << "converter " << good + 1 << " waited for another";
    }
}

// -j bounds how many converters are served at once: with one, they go one after the other.
TEST(KorventaRack, JobsBoundTheConvertersServedAtOnce) {
    const std::string log = OwnTemp("korventa-rack-jobs.log");
    const KorventaRun run =
        RunKorventa({"--simulate=kv4470:link=full,kv4470:link=full,kv4470:link=full", "--sim-log", log, "get", "--all",
                     "-j", "1", "overlays"});
    EXPECT_EQ(run.status, 0);
    const auto reports = ReportsByDevice(log);
    ASSERT_EQ(reports.size(), 3u);
    std::vector<std::pair<double, double>> spans;
    for (const auto& [path, lines] : reports) spans.push_back({lines.front().time, lines.back().time});
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i) EXPECT_GE(spans[i].first, spans[i - 1].second);
    EXPECT_EQ(RunKorventa({"--simulate", "get", "--all", "-j", "0"}).status, 2);
}

// Several converters saving one file: an error before any file is written.
TEST(KorventaRack, SaveOfSeveralConvertersNeedsOneFileEach) {
    const std::string dir = OwnTemp("korventa-rack-save");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const struct {
        std::string pattern;
        int status;
        std::vector<std::string> files;
    } cases[] = {
        {"same.ini", 2, {}},
        {"{model}.ini", 2, {}},  // two KV4470s
        {"{name}.ini", 0, {"KV4470.ini", "Rack_B.ini", "KV6581.ini"}},
        {"{number}.ini", 0, {"1.ini", "2.ini", "3.ini"}},
        {"{port}.ini", 0, {"1-1.ini", "1-2.ini", "1-3.ini"}},  // each simulated converter on its own port
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const KorventaRun run = RunKorventa({"--simulate=kv4470,kv4470:name=Rack/B,kv6581", "save", "--all",
                                             dir + "/" + c.pattern});
        EXPECT_EQ(run.status, c.status) << run.err;
        size_t written = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            ++written;
            EXPECT_NE(std::find(c.files.begin(), c.files.end(), entry.path().filename()), c.files.end())
                << entry.path();
        }
        EXPECT_EQ(written, c.files.size());
        if (c.status == 2) {
            EXPECT_NE(run.err.find("would write"), std::string::npos);
        }
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
}

}  // namespace

namespace {

// A DEV that is a custom name reads every converter's name, side by side: two silent
// converters cost one time limit, not two.
TEST(KorventaRack, CustomNamesAreReadSideBySide) {
    const std::string log = OwnTemp("korventa-rack-names.log");
    const KorventaRun run = RunKorventa({"--simulate=kv4470:silent,kv4470:silent,kv4470:name=Rack B", "--sim-log", log,
                                         "get", "-d", "Rack B", "overlays"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "overlays=ON\n");
    std::vector<double> silentStarts;
    for (const auto& [path, lines] : ReportsByDevice(log))
        if (lines.size() == 1) silentStarts.push_back(lines.front().time);  // a read, never answered
    ASSERT_EQ(silentStarts.size(), 2u);
    EXPECT_LT(std::abs(silentStarts[1] - silentStarts[0]), 0.5) << "one silent converter waited for the other";
}

}  // namespace

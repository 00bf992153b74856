// korventa run as a program against simulated converters: each command's plain and JSON
// output, the exit status of each kind of failure, and a batch of faulty converters.

#include "tests/cli/RunKorventa.h"
#include "platform/Version.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <set>

using nlohmann::json;

namespace {

// Each test hands an argument list to RunKorventa and judges the exit status, standard output and
// standard error that come back. The --simulate argument describes the converters, so a run builds
// its own, and what passes from one run to the next goes through files such as a saved settings
// file. JSON output goes through Json, which records a failure for malformed text but returns a
// discarded value instead of throwing, and Fields reduces an object to its member names so that
// one too many or one missing fails. Where a test must show that nothing was sent, it reads the
// --sim-log file after the run.
json Json(const KorventaRun& run) {
    EXPECT_TRUE(json::accept(run.out)) << run.out;
    return json::parse(run.out, nullptr, false);
}

// Takes the names of the object itself and not of objects nested in it, so nested objects need a
// check of their own.
std::set<std::string> Fields(const json& object) {
    std::set<std::string> names;
    for (const auto& [name, value] : object.items()) names.insert(name);
    return names;
}

TEST(KorventaList, ListsEveryConverterInScanOrderWithFirmwareNameAndAnswer) {
    const KorventaRun plain = RunKorventa({"--simulate=kv4470:fw=12.44:name=Rack A,kv6581:silent,kv6580", "list"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("1  KV4470  Ver 1.2.4.4     yes Rack A"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("2  KV6581  -               no"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("3  KV6580  Ver "), std::string::npos) << plain.out;

    const json doc = Json(RunKorventa({"--simulate=kv4470:fw=12.44:name=Rack A,kv6581:silent,kv6580", "list", "--json"}));
    EXPECT_EQ(Fields(doc), (std::set<std::string>{"command", "converters", "status"}));
    // The device of no known model under the converters' IDs answers nothing as a loader: it
    // is passed over, as the scan passes it over.
    ASSERT_EQ(doc["converters"].size(), 3u);
    const json& first = doc["converters"][0];
    EXPECT_EQ(Fields(first), (std::set<std::string>{"number", "model", "path", "firmware", "name", "answers", "status", "port"}));
    EXPECT_EQ(first["port"], "1-1");
    EXPECT_EQ(first["model"], "KV4470");
    EXPECT_EQ(first["firmware"], "Ver 1.2.4.4");
    EXPECT_EQ(first["name"], "Rack A");
    EXPECT_EQ(first["answers"], true);
    EXPECT_EQ(doc["converters"][1]["answers"], false);
    EXPECT_TRUE(doc["converters"][1]["firmware"].is_null());
    EXPECT_EQ(doc["converters"][2]["number"], 3);

    EXPECT_EQ(doc["converters"][1]["status"], 5);
    EXPECT_EQ(doc["status"], 0);

    // Why a converter does not answer, a loader with its version, the DIP switches, and a
    // name's control characters escaped.
    const KorventaRun why = RunKorventa({"--simulate=kv4470:denied,kv4470:silent,kv6580:dip=off,kv4470:name=A\tB\x1B[2J,"
                                         "kv4470:name=\t\t\t\t\x1B,boot:iap", "list"});
    EXPECT_EQ(why.status, 0);
    for (const char* line : {"1  KV4470  -               no  (no access) ", "2  KV4470  -               no  (no answer) ",
                             "DIP switches off\n", "yes A\\x09B\\x1B[2J ",
                             // escaped wider than its column, the name still ends before the port
                             "yes \\x09\\x09\\x09\\x09\\x1B  1-6   /dev/hidraw", "6  loader  V0.7            yes -"})
        EXPECT_NE(why.out.find(line), std::string::npos) << line << "\n" << why.out;
    EXPECT_NE(why.err.find("70-korventa.rules"), std::string::npos) << why.err;

    // A loader under its own IDs is listed whether it answers or not; under the converters'
    // IDs only when it answers from its loader (not a silent one, nor one in its application).
    const KorventaRun loaders =
        RunKorventa({"--simulate=kv4470,boot:iap:as=2ee4:001a:noreply=15,boot:iap:noreply=15,boot", "list"});
    EXPECT_EQ(loaders.status, 0);
    EXPECT_NE(loaders.out.find("loader  -               no  (no answer)"), std::string::npos) << loaders.out;
    EXPECT_EQ(loaders.out.find("loader", loaders.out.find("loader") + 1), std::string::npos) << loaders.out;

    // Without opening them: nothing is known but what the scan saw.
    const json quick = Json(RunKorventa({"--simulate", "list", "--no-query", "--json"}));
    ASSERT_EQ(quick["converters"].size(), 4u);
    EXPECT_TRUE(quick["converters"][0]["answers"].is_null());

    // Each converter's USB port: the one it is given, else bus 1 by its place in the list,
    // never one that a converter later in the list was given.
    const KorventaRun ports = RunKorventa({"--simulate=kv4470,kv6581:port=1-1,kv6580:port=3-2.4.1", "list", "--no-query"});
    EXPECT_NE(ports.out.find("1  KV4470  -               -   -                 1-2      /dev/hidraw"), std::string::npos)
        << ports.out;
    EXPECT_NE(ports.out.find("2  KV6581  -               -   -                 1-1      /dev/hidraw"), std::string::npos)
        << ports.out;
    EXPECT_NE(ports.out.find("3-2.4.1  /dev/hidraw"), std::string::npos) << ports.out;
    for (const char* bad : {"kv4470:port=1", "kv4470:port=1-", "kv4470:port=1-1.", "kv4470:port=a-1",
                            "kv4470:port=1-1,kv6581:port=1-1"})
        EXPECT_EQ(RunKorventa({std::string("--simulate=") + bad, "list"}).status, 2) << bad;
}

// The status read-outs of each model, as its status page writes them.
TEST(KorventaStatus, ReadOutsOfEveryModelPlainTrimmedJsonKept) {
    // The dev values also try three ways of choosing a converter: the model in capitals, the model
    // in small letters, and a number.
    const struct {
        std::string dev;
        std::vector<std::pair<std::string, std::string>> readOuts;  // label, text as the page shows it
        // Number of elements in the JSON "record" array, which differs by model: 18, 12 and 8.
        size_t recordSize;
    } cases[] = {
        {"KV4470",
         {{"Firmware Version", "Ver 1.2.4.4"}, {"SDI Input Status", "1080p60"}, {"HDMI Output Status", "Follow Input"},
          {"AV Output Status", "NTSC"}, {"Audio De-Embedding Status", "SDI Channel 1-2 "},
          {"HDMI Audio Embedding Status", "SDI Channel 1-8"}, {"HDMI Color Space", "RGB 4:4:4 "}},
         18},
        {"kv6581",
         {{"Firmware Version", "Ver 1.1.1.7"}, {"Input Source Format", "1080p60"},
          {"Output Source Format", "Follow Input"}, {"SDI Output Source from", "HDMI"},
          {"SDI Audio Source from", "Follow HDMI"}},
         12},
        {"3", {{"Firmware Version", "Ver 1.0.2.3"}, {"Input Status", "1080p60"}}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dev);
        const KorventaRun plain = RunKorventa({"--simulate", "status", "-d", c.dev});
        ASSERT_EQ(plain.status, 0) << plain.err;
        for (const auto& [label, text] : c.readOuts) {
            // Works on a copy, because the JSON comparison below still needs the blanks. "RGB
            // 4:4:4 " must print as "HDMI Color Space: RGB 4:4:4" with the newline right after it,
            // so a blank left over in the plain output fails the search.
            std::string trimmed = text;
            while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
            EXPECT_NE(plain.out.find(label + ": " + trimmed + "\n"), std::string::npos) << plain.out;
        }
        const json doc = Json(RunKorventa({"--simulate", "status", "-d", c.dev, "--json"}));
        const json& entry = doc["converters"][0];
        // Equal sizes keep the index below in range on both sides. The loop compares by position,
        // so the order of the read-outs is checked too.
        ASSERT_EQ(entry["readouts"].size(), c.readOuts.size());
        for (size_t i = 0; i < c.readOuts.size(); ++i) {
            EXPECT_EQ(entry["readouts"][i]["label"], c.readOuts[i].first);
            EXPECT_EQ(entry["readouts"][i]["text"], c.readOuts[i].second);  // trailing blanks kept
        }
        EXPECT_EQ(entry["record"].size(), c.recordSize);
        // This is the converter's own status inside its entry, separate from the one at the top of
        // the document.
        EXPECT_EQ(entry["status"], 0);
    }
}

TEST(KorventaSetGet, SetReadsBackAndGetShowsThePagesTexts) {
    const std::string log = testing::TempDir() + "/korventa-setget.log";
    // One converter: -d may be left out. Values by text in any letter case or by row.
    const KorventaRun set = RunKorventa({"--simulate=kv4470", "set", "output-format=1080P50", "colour-space=2",
                                         "vertical-margin=7", "de-embedding=sdi channel 9-10"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_NE(set.out.find("set output-format=1080p50 colour-space=YUV 4:4:4 vertical-margin=7 "
                           "de-embedding=SDI Channel 9-10"),
              std::string::npos)
        << set.out;

    // A simulated converter starts afresh each run: get shows the start state, by key.
    const json doc = Json(RunKorventa({"--simulate=kv6581:fw=11.17", "--json", "get", "output-format", "image-flip"}));
    const json& settings = doc["converters"][0]["settings"];
    EXPECT_EQ(Fields(settings), (std::set<std::string>{"output-format", "image-flip"}));
    EXPECT_EQ(settings["output-format"]["text"], "Follow Input");
    EXPECT_EQ(settings["image-flip"]["row"], 0);
    const KorventaRun plain = RunKorventa({"--simulate=kv6580", "get"});
    EXPECT_EQ(plain.out, "scaling=1080p60\nsource=HDMI\naudio=Analog Audio\naspect-ratio=4:3\n");
    const json done = Json(RunKorventa({"--simulate=kv4470", "--json", "set", "overlays=OFF"}));
    EXPECT_EQ(done["converters"][0]["not-taken"], json::array());
}

// Every value get prints, set takes: the lists follow the converter's state, the keys given
// before in the same set included.
TEST(KorventaSetGet, SetTakesWhatGetShows) {
    for (const std::string sim : {"--simulate=kv4470", "--simulate=kv6581", "--simulate=kv6580"}) {
        const json doc = Json(RunKorventa({sim, "get", "--json"}));
        std::vector<std::string> args = {sim, "set"};
        for (const auto& [key, value] : doc["converters"][0]["settings"].items())
            args.push_back(key + "=" + (value["text"].is_string() ? value["text"].get<std::string>()
                                                                  : std::to_string(value["row"].get<int>())));
        const KorventaRun set = RunKorventa(args);
        EXPECT_EQ(set.status, 0) << sim << ": " << set.err;
    }
    const KorventaRun av =
        RunKorventa({"--simulate=kv6581", "set", "sdi-output-source=AV", "sdi-audio-source=Follow AV"});
    EXPECT_EQ(av.status, 0) << av.err;
    EXPECT_NE(av.out.find("sdi-audio-source=Follow AV"), std::string::npos) << av.out;
    // On a converter whose video comes from HDMI, the list is the HDMI one, and the error says so.
    const KorventaRun hdmi = RunKorventa({"--simulate=kv6581", "set", "sdi-audio-source=Follow AV"});
    EXPECT_EQ(hdmi.status, 2);
    EXPECT_NE(hdmi.err.find("\"Follow HDMI\""), std::string::npos) << hdmi.err;
    const KorventaRun bad = RunKorventa({"--simulate=kv6581", "set", "sdi-audio-source=Follow"});
    EXPECT_NE(bad.err.find("\"Follow HDMI\", \"AES/EBU Audio Input\", \"Analog Audio Input\", \"Follow AV\""),
              std::string::npos)
        << bad.err;
}

// Errors of the command line are found before anything goes to a converter.
TEST(KorventaSet, BadKeysValuesAndNamesAreUsageErrorsAndSendNothing) {
    const std::string log = testing::TempDir() + "/korventa-bad.log";
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"set", "-d", "1", "colour=1"}, "has no key 'colour'"},
        {{"set", "-d", "1", "output-format=1080p51"}, "'1080p51' is not a value of output-format"},
        {{"set", "-d", "1", "output-format=23"}, "row 23 is out of the list of output-format"},
        {{"set", "-d", "1", "vertical-margin=101"}, "a number from 0 to 100"},
        {{"set", "-d", "1", "overlays"}, "is not KEY=VALUE"},
        {{"set", "-d", "3", "output-format=1"}, "the KV6580 has no key 'output-format'"},
        {{"name", "-d", "1", "Rack#1"}, "may not hold '#'"},
        {{"name", "-d", "1", "Rack \xE2\x82\xAC\xE2\x98\x83"}, "outside Windows-1252"},
        {{"name", "-d", "1", "Seventeen chars!!"}, "at most 16"},
        {{"custom", "-d", "1", "3"}, "1 or 2"},
        {{"keys", "KV9999"}, "no model"},
        {{"list", "extra"}, "extra"},
        {{"--frobnicate", "list"}, "--frobnicate"},
        {{"name", "-d", "1", "-d", "2", "Rack"}, "one converter"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--simulate", "--sim-log", log};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const KorventaRun run = RunKorventa(args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.err.rfind("korventa: ", 0), 0u) << "an error names its program first: " << run.err;
        EXPECT_TRUE(ChangeFrames(log, {}).empty()) << "something was sent";
    }
    // The euro sign is in Windows-1252: a good name.
    EXPECT_EQ(RunKorventa({"--simulate", "name", "-d", "1", "Rack \xE2\x82\xAC"}).status, 0);
}

TEST(KorventaDevices, ANumberPathModelOrCustomNameOtherwiseTheCandidates) {
    const std::string sim = "--simulate=kv4470:name=Alpha,kv4470:name=Beta,kv6580";
    const json all = Json(RunKorventa({sim, "list", "--json"}));
    const std::string path = all["converters"][1]["path"];
    for (const std::string& dev : {std::string("2"), path, std::string("Beta")}) {
        const json doc = Json(RunKorventa({sim, "status", "-d", dev, "--json"}));
        ASSERT_EQ(doc["converters"].size(), 1u) << dev;
        EXPECT_EQ(doc["converters"][0]["number"], 2) << dev;
    }
    EXPECT_EQ(Json(RunKorventa({sim, "status", "-d", "kv6580", "--json"}))["converters"][0]["number"], 3);

    const KorventaRun ambiguous = RunKorventa({sim, "status", "-d", "KV4470"});
    EXPECT_EQ(ambiguous.status, 2);
    EXPECT_NE(ambiguous.err.find("1 KV4470"), std::string::npos) << ambiguous.err;
    EXPECT_NE(ambiguous.err.find("2 KV4470"), std::string::npos) << ambiguous.err;
    const KorventaRun unknown = RunKorventa({sim, "status", "-d", "Gamma"});
    EXPECT_EQ(unknown.status, 3);
    EXPECT_NE(unknown.err.find("1 KV4470 /dev/hidraw3 \"Alpha\""), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("3 KV6580 /dev/hidraw5 (no name)"), std::string::npos) << unknown.err;
    EXPECT_EQ(RunKorventa({sim, "status"}).status, 2);  // several connected, none chosen
    EXPECT_EQ(RunKorventa({sim, "status", "-d", "4"}).status, 3);
}

// One status per failure kind; with several converters the worst wins and the others still run.
TEST(KorventaExitStatus, EachFailureKindHasItsStatus) {
    // Different causes can share a status: no reply and a reply with a bad magic both end in 5
    // with the same words, and a DIP switch refusal is 6 for set as well as for name. Apart from
    // the first case no -d is given, which works because one converter is simulated.
    const struct {
        std::string devices;
        std::vector<std::string> args;
        int status;
        std::string error;
    } cases[] = {
        {"kv4470", {"status", "-d", "9"}, 3, "no converter matches"},
        {"kv4470:denied", {"status"}, 4, "/lib/udev/rules.d/70-korventa.rules"},
        {"kv4470:silent", {"status"}, 5, "does not answer"},
        {"kv4470:badmagic", {"get"}, 5, "does not answer"},
        {"kv4470:dip=off", {"set", "overlays=OFF"}, 6, "Please set DIP switches to \"Controls-PC\"."},
        {"kv6580:dip=off", {"set", "audio=1"}, 6, "Please set DIP switches to \"Controls-PC\"."},
        {"kv4470:dip=off", {"name", "Rack"}, 6, "Please set DIP switches"},
        {"kv4470", {"load", "/nonexistent/settings.ini"}, 7, "No such file"},
        {"kv4470", {"save", "/nonexistent/settings.ini"}, 7, "cannot save"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--simulate=" + c.devices};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const KorventaRun run = RunKorventa(args);
        // The device text alone would not tell the cases apart: kv4470:dip=off occurs with set and
        // with name.
        SCOPED_TRACE(c.devices + " " + c.args.front());
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

// A rack with every kind of fault: each converter gets its own status, the good one is set,
// the JSON names them all, and the faulty ones cost no more than their time limits.
TEST(KorventaBatch, FaultyConvertersDoNotStopTheOthers) {
    // A name of its own: other runs of the suite may share the temporary directory.
    const std::string log = testing::TempDir() + "/korventa-batch-" + std::to_string(::getpid()) + ".log";
    const auto start = std::chrono::steady_clock::now();
    const KorventaRun run = RunKorventa({"--simulate=kv4470:silent,kv4470:late=700,kv4470:badmagic,"
                                         "kv4470:unplug-after=2,kv4470:dip=off,kv4470",
                                         "--sim-log", log, "set", "--all", "overlays=OFF", "--json"});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.status, 6);  // the worst: DIP switches
    const json doc = Json(run);
    ASSERT_EQ(doc["converters"].size(), 6u);
    const int expected[] = {5, 5, 5, 5, 6, 0};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(doc["converters"][i]["status"], expected[i]) << i;
    EXPECT_EQ(doc["converters"][4]["not-taken"], json::array({"overlays"}));
    EXPECT_EQ(doc["converters"][4]["settings"]["overlays"]["text"], "ON");
    EXPECT_EQ(doc["converters"][5]["settings"]["overlays"]["text"], "OFF");
    EXPECT_LT(took, std::chrono::seconds(8));

    // The converters that did not answer the first read were sent nothing else.
    const std::string read = "00 A5 6C 14 02 81 01 03 00 00 00 00 00 00 00 00 00 50 00 ";
    std::istringstream lines(ReadWhole(log));
    int changes = 0;
    for (std::string timed; std::getline(lines, timed);) {
        const std::string line(platform::TraceLineWithoutTime(timed));  // without its time column
        for (size_t i = 0; i < 3; ++i)
            if (line.rfind("OUT " + doc["converters"][i]["path"].get<std::string>() + " ", 0) == 0) {
                EXPECT_NE(line.find(read), std::string::npos) << line.substr(0, 80);
                ++changes;
            }
    }
    EXPECT_EQ(changes, 3);  // one read each
}

TEST(KorventaKeys, EveryModelsKeysWithTheirValues) {
    // keys takes a model name and needs no converter, so there is no --simulate here.
    const json doc = Json(RunKorventa({"keys", "kv6581", "--json"}));
    EXPECT_EQ(doc["model"], "KV6581");
    std::vector<std::string> keys;
    for (const json& k : doc["keys"]) keys.push_back(k["key"]);
    // A vector keeps the order, so the keys must come in this sequence; the indexes 0, 4 and 6
    // below depend on it.
    EXPECT_EQ(keys, (std::vector<std::string>{"output-format", "sdi-output-source", "sdi-audio-source", "overlays",
                                              "vertical-margin", "horizontal-margin", "image-flip", "freeze"}));
    // 24 values are the rows 0 to 23.
    EXPECT_EQ(doc["keys"][0]["values"].size(), 24u);
    // Index 4 is vertical-margin, a number, which is described by its highest value.
    EXPECT_EQ(doc["keys"][4]["max"], 100);
    // Index 6 is image-flip. The text has to match the program's list letter for letter, its
    // spelling included.
    EXPECT_EQ(doc["keys"][6]["values"][3], "Horizonal & Vertical");
    EXPECT_EQ(RunKorventa({"keys", "KV6580"}).status, 0);
}

TEST(KorventaFiles, SaveCheckLoadRoundTripAndTheMends) {
    const std::string dir = testing::TempDir() + "/korventa-files-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/rack.ini";
    ASSERT_EQ(RunKorventa({"--simulate=kv4470", "save", file}).status, 0);
    EXPECT_EQ(RunKorventa({"--simulate=kv4470", "check", file}).status, 0);

    // Someone changed one setting by hand: check names it, load puts it on the converter.
    std::string text = ReadWhole(file);
    text.replace(text.find("HDMI Output Type=0"), 18, "HDMI Output Type=2");
    std::ofstream(file, std::ios::binary) << text;
    const KorventaRun differs = RunKorventa({"--simulate=kv4470,kv4470", "check", "--all", file, "--json"});
    EXPECT_EQ(differs.status, 1);
    const json doc = Json(differs);
    ASSERT_EQ(doc["converters"].size(), 2u);
    EXPECT_EQ(doc["converters"][0]["differs"][0]["key"], "colour-space");
    EXPECT_EQ(doc["converters"][0]["differs"][0]["file"]["text"], "YUV 4:4:4");
    EXPECT_EQ(doc["converters"][0]["differs"][0]["device"]["text"], "RGB 4:4:4");
    EXPECT_EQ(RunKorventa({"--simulate=kv4470", "load", file}).status, 0);

    // A KV4470 file is not for a KV6581; a file that is none of the models', a directory and
    // a failed save leave everything as it was.
    const std::string log = dir + "/sim.log";
    EXPECT_EQ(RunKorventa({"--simulate=kv6580", "--sim-log", log, "load", "-d", "1", file}).status, 7);
    std::ofstream(dir + "/other.ini") << "[Other]\nkey=1\n";
    EXPECT_EQ(RunKorventa({"--simulate=kv4470", "--sim-log", log, "load", dir + "/other.ini"}).status, 7);
    EXPECT_EQ(RunKorventa({"--simulate=kv4470", "--sim-log", log, "load", dir}).status, 7);
    EXPECT_TRUE(ChangeFrames(log, {}).empty());
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::geteuid() != 0) {  // root writes anyway
        EXPECT_EQ(RunKorventa({"--simulate=kv4470", "save", file}).status, 7);
        EXPECT_EQ(ReadWhole(file), text);
    }
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
}

TEST(KorventaHelp, HelpVersionAndPerCommandHelp) {
    const KorventaRun help = RunKorventa({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"list", "status", "check", "--simulate", "Exit status"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    EXPECT_NE(RunKorventa({"set", "--help"}).out.find("KEY=VALUE"), std::string::npos);
    const KorventaRun version = RunKorventa({"--version"});
    EXPECT_EQ(version.status, 0);
    // The whole output is compared, so the version line has to be the only one.
    EXPECT_EQ(version.out, std::string("korventa ") + platform::kVersion + "\n");
    // No command at all is a usage error, unlike --help, which ends with 0.
    EXPECT_EQ(RunKorventa({}).status, 2);
}

}  // namespace

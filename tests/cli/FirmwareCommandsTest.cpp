// korventa's firmware commands against simulated converters: versions plain and JSON,
// inspect over the packages the upgrade refuses (the same reasons), and upgrade through the
// converter's loader with every step failing in each way (exit status and message), run in
// the process with the time limits shortened; the program itself for its output, its
// refusals before anything is sent, and Ctrl-C during the transfer.

#include "tests/cli/InProcessKorventa.h"
#include "tests/support/FpkWriter.h"
#include "tests/support/UpgradeCases.h"

#include "cli/UpgradeProgress.h"

#include <chrono>
#include <map>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

using nlohmann::json;
using std::chrono::milliseconds;

// Runs the program twice for a row, plain and with --json, and expects the same two versions from
// both. The rows select their device by its number in the list, by its model and by the word
// "loader".
TEST(KorventaVersions, PlainAndJsonForConvertersAndALoader) {
    // A version is given to the simulator as a whole number whose last digit goes after the point:
    // mcu=105 has to show as V10.5, loader=7 as V0.7 and fpga=0 as V0.0. The first row sets none
    // and relies on the simulator's defaults, V2.3 and V1.2.
    const struct {
        std::string devices;
        std::string dev;
        std::string mcu, fpga;
        bool loader;
    } cases[] = {
        {"kv4470", "1", "V2.3", "V1.2", false},
        {"kv6581:mcu=105:fpga=0", "kv6581", "V10.5", "V0.0", false},
        {"kv6580,boot:iap:loader=7:fpga=31", "loader", "V0.7", "V3.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devices);
        const KorventaRun plain = RunKorventa({"--simulate=" + c.devices, "versions", "-d", c.dev});
        EXPECT_EQ(plain.status, 0) << plain.err;
        EXPECT_EQ(plain.out, "MCU: " + c.mcu + (c.loader ? " (its loader)" : "") + "\nFPGA: " + c.fpga + "\n");

        const json doc = Json(RunKorventa({"--simulate=" + c.devices, "versions", "-d", c.dev, "--json"}).out);
        // This has to be an ASSERT: reading element 0 of an empty const json array is undefined.
        ASSERT_EQ(doc["converters"].size(), 1u);
        const json& entry = doc["converters"][0];
        EXPECT_EQ(entry["mcu"], c.mcu);
        EXPECT_EQ(entry["fpga"], c.fpga);
        EXPECT_EQ(entry["loader"], c.loader);
        EXPECT_EQ(entry["status"], 0);
    }
    // A converter that leaves a query unanswered, or answers nothing.
    const struct {
        const char* devices;
        const char* out;
        const char* error;
    } unanswered[] = {
        {"kv4470:noreply=46", "MCU: V2.3\nFPGA: -\n", "does not answer the FPGA version query"},
        {"kv4470:silent", "MCU: -\nFPGA: -\n", "does not answer the version queries"},
    };
    // Both lines are still printed, with "-" for a version that did not come, but one missing
    // answer is enough for status 5. No -d is given, as there is a single converter to ask.
    for (const auto& c : unanswered) {
        SCOPED_TRACE(c.devices);
        const KorventaRun silent = RunKorventa({std::string("--simulate=") + c.devices, "versions"});
        EXPECT_EQ(silent.status, 5);
        EXPECT_EQ(silent.out, c.out);
        EXPECT_TRUE(Has(silent.err, c.error)) << silent.err;
    }
}

// Takes its packages and reasons from the list in UpgradeCases.h, so a case added there is checked
// here as well. No converter is simulated: inspect works from the file alone.
TEST(KorventaInspect, RefusesWhatTheUpgradeRefusesWithTheSameReason) {
    for (const auto& c : upgrade_cases::DamagedPackages()) {
        SCOPED_TRACE(c.what);
        const std::string path = fpk::Write(fpk::TempPath("inspect.fpk"), c.package);
        const KorventaRun plain = RunKorventa({"inspect", path});
        const json doc = Json(RunKorventa({"inspect", path, "--json"}).out);
        // A null reason marks a package that has to be accepted although it stands in this list;
        // the JSON then carries a null reason too, and one entry for each image.
        if (!c.reason) {
            EXPECT_EQ(plain.status, 0) << plain.err;
            EXPECT_TRUE(Has(plain.out, "Accepted")) << plain.out;
            EXPECT_EQ(doc["accepted"], true);
            EXPECT_TRUE(doc["reason"].is_null());
            EXPECT_EQ(doc["images"].size(), c.package.images.size());
            continue;
        }
        // The list holds the bare reason; the prefix and the full stop are put around it here. The
        // plain run has to give the sentence on stdout and on stderr, and the JSON has to hold
        // exactly this string.
        const std::string reason = std::string("Invalid upgrade file: ") + c.reason + ".";
        EXPECT_EQ(plain.status, 8);
        EXPECT_TRUE(Has(plain.out, "Refused: " + reason + "\n")) << plain.out;
        EXPECT_TRUE(Has(plain.err, reason)) << plain.err;
        EXPECT_EQ(doc["status"], 8);
        EXPECT_EQ(doc["accepted"], false);
        EXPECT_EQ(doc["reason"], reason);
    }
}

// The three sizes cover the ways blocks are counted, at 512 bytes a block: 1300 bytes take 3 (512
// + 512 + 276), 512 bytes take exactly 1, and an empty image takes none and shows no range. FPGA
// blocks are numbered from 0 and MCU blocks from 1, hence (0-2) and (1-1). The kind goes with the
// name, in upper or lower case.
TEST(KorventaInspect, HeaderAndEveryImageWithKindSizeAndBlocks) {
    fpk::Package package;
    package.images = {{"Fpga_main", 3, {}, 0, fpk::Pattern(1300, 1)}, {"mcu_app", 2, {}, 0x08004000, fpk::Pattern(512, 2)},
                      {"MCU2", 4, {}, 0, {}}};
    const std::string path = fpk::Write(fpk::TempPath("three.fpk"), package);
    const KorventaRun plain = RunKorventa({"inspect", path});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_TRUE(Has(plain.out, "Header: com name \"KORVENTA\", file name \"test package\", version 100, count 3\n"))
        << plain.out;
    EXPECT_TRUE(Has(plain.out, "  1  FPGA  \"Fpga_main\"  1300 bytes  3 blocks (0-2)  id 3  addr 0x00000000\n"));
    EXPECT_TRUE(Has(plain.out, "  2  MCU   \"mcu_app\"  512 bytes  1 blocks (1-1)  id 2  addr 0x08004000\n"));
    EXPECT_TRUE(Has(plain.out, "  3  MCU   \"MCU2\"  0 bytes  0 blocks  id 4"));

    const json doc = Json(RunKorventa({"inspect", path, "--json"}).out);
    // Whole objects are compared here and for the first image, so an added, renamed or missing key
    // fails the test. The address is a plain number in the JSON and eight hex digits in the text.
    EXPECT_EQ(doc["header"], json({{"com-name", "KORVENTA"}, {"file-name", "test package"}, {"version", 100}, {"count", 3}}));
    EXPECT_EQ(doc["images"][0], json({{"name", "Fpga_main"}, {"kind", "FPGA"}, {"id", 3}, {"size", 1300}, {"addr", 0},
                                      {"blocks", 3}, {"first-block", 0}}));
    EXPECT_EQ(doc["images"][1]["kind"], "MCU");
    EXPECT_EQ(doc["images"][1]["first-block"], 1);
}

TEST(KorventaInspect, PathsAreBytesAndNoRegularFileIsRefusedAtOnce) {
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so inspect has
    // to find out what kind of file it is without waiting. mkfifo fails on a path that exists:
    // TempPath has to give an unused one.
    const std::string fifo = fpk::TempPath("fifo.fpk");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string directory = fpk::TempPath("directory.fpk");
    std::filesystem::create_directory(directory);
    // The link's own name ends in .fpk, so the name is no reason to refuse it. Inspect has to
    // follow the link and judge the device it leads to.
    const std::string device = fpk::TempPath("null.fpk");
    std::filesystem::create_symlink("/dev/null", device);
    // The byte 0xE9 on its own is no valid UTF-8. The file must open all the same, and the --json
    // output must still parse.
    const std::string latin1 = fpk::TempPath("caf\xE9.fpk");  // not UTF-8
    fpk::Write(latin1, upgrade_cases::FaultPackage());
    // A sound package under a name in capitals: the ending is compared with its case, so the name
    // alone is the reason for the refusal.
    const std::string wrongName = fpk::Write(fpk::TempPath("fw.FPK"), upgrade_cases::FaultPackage());
    // Status 8 stands for a file that was refused, 7 for one that could not be opened. An empty
    // reason goes with the accepted file.
    const struct {
        std::string path;
        int status;
        std::string reason;
    } cases[] = {
        {fifo, 8, "Invalid upgrade file: it is a FIFO, not a file."},
        {directory, 8, "Invalid upgrade file: it is a directory, not a file."},
        {device, 8, "Invalid upgrade file: it is a device, not a file."},
        {latin1, 0, ""},
        {wrongName, 8, "the package's name does not end in \".fpk\""},
        {fpk::TempPath("missing.fpk"), 7, "Open file failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto start = std::chrono::steady_clock::now();
        const KorventaRun run = RunKorventa({"inspect", c.path, "--json"});
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // never blocked on
        EXPECT_EQ(run.status, c.status) << run.err;
        // For a refused path just the start of the reason is compared, which leaves room for
        // details after it. The accepted file is checked by its two images.
        const json doc = Json(run.out);
        if (c.status == 0)
            EXPECT_EQ(doc["images"].size(), 2u);
        else
            EXPECT_TRUE(doc["reason"].get<std::string>().starts_with(c.reason)) << doc["reason"];
    }
}

// The terminal's progress line is redrawn with a carriage return: it must never wrap.
TEST(KorventaUpgrade, ProgressLineIsNarrowerThanTheTerminal) {
    // This step text has 34 characters. With the 33 before it the line is at 67, already too long
    // for 60 columns, and the rate and the time left add at least 20 more, too long for 80. So
    // BarLine has to shorten the line at both widths.
    const std::string step = "MCU image 8/8 switch to the loader";
    for (const int columns : {80, 60}) {
        const std::string line = UpgradeProgress::BarLine(0.78, step, 1331.0, 1.2, columns);
        // Strictly less than the width: a line that fills the last column could already wrap on
        // some terminals.
        EXPECT_LT(line.size(), static_cast<size_t>(columns)) << line;
        // The bar has 24 places and is rounded down: 0.78 * 24 = 18.72 gives 18 marks and 6
        // blanks.
        EXPECT_TRUE(line.starts_with("[##################      ]  78%  MCU image 8/8")) << line;
    }
    // At 200 columns nothing has to be left out: 1331 bytes/s divided by 1024 show as 1.3 KiB/s,
    // and 1.2 s left as 0:01.
    EXPECT_TRUE(UpgradeProgress::BarLine(0.78, step, 1331.0, 1.2, 200).ends_with("1.3 KiB/s  0:01 left"));
}

TEST(KorventaUpgrade, RefusedPackageSendsNothing) {
    const std::string log = fpk::TempPath("refused.log");
    // The sum on the next line passes over the whole first image with its 1300 bytes and ends 10
    // bytes into the data of the second, which is why the message names image 2.
    auto package = upgrade_cases::FaultPackage();
    package.cutTo = 72 + 44 + 1300 + 44 + 10;
    const std::string path = fpk::Write(fpk::TempPath("cut.fpk"), package);
    const KorventaRun run = RunKorventa({"--simulate=kv4470", "--sim-log", log, "upgrade", path});
    EXPECT_EQ(run.status, 8);
    EXPECT_TRUE(Has(run.err, "Invalid upgrade file: the data of image 2 end early.")) << run.err;
    // The simulator writes a report sent to a converter into its log as a line with "OUT ". The
    // refusal therefore has to come before the first report, not merely before the first write.
    EXPECT_FALSE(Has(ReadWhole(log), "OUT ")) << "a report was sent";
}

TEST(KorventaUpgrade, OneLinePerStepWhenNotOnATerminal) {
    const std::string path = fpk::Write(fpk::TempPath("fw.fpk"), upgrade_cases::FaultPackage());
    const KorventaRun run = RunKorventa({"--simulate=kv6581", "upgrade", path});
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole output is compared, so an extra line or a changed order of steps fails here. The
    // 2600 bytes are the two images of 1300 each. The MCU image has two lines more than its own
    // transfer needs, for the switch and for the wait until the loader appears.
    EXPECT_EQ(run.out, "Upgrading 1 KV6581 /dev/hidraw3 with " + path + ": 2 image(s), 2600 bytes\n"
                       "FPGA image 1/2 \"fpga\": 1300 bytes\n"
                       "  begin\n  prepare\n  erase\n  data\n  finish\n"
                       "MCU image 2/2 \"MCU\": 1300 bytes\n"
                       "  switch to the loader\n"
                       "  switched to its loader; waiting for the loader to appear\n"
                       "  start (erase)\n  data\n  end of data\n  finish\n"
                       "Upgrade success, please restart device\n");
    // No state directory is given, so this run starts with a fresh converter rather than the one
    // just upgraded, and "mcu-before" is again the simulator's default version.
    const json doc = Json(RunKorventa({"--simulate=kv6581", "upgrade", path, "--json"}).out);
    EXPECT_EQ(doc["status"], 0);
    EXPECT_EQ(doc["converters"][0]["tool-message"], "Upgrade success, please restart device");
    EXPECT_EQ(doc["converters"][0]["mcu-before"], "V2.3");
    EXPECT_EQ(doc["converters"][0]["left-in-loader"], false);
}

// Several converters not on a terminal: every line names its converter, and each converter's
// lines are those of its upgrade alone, in their order.
TEST(KorventaUpgrade, SeveralConvertersOneLinePerEventEachNamingItsConverter) {
    const std::string path = fpk::Write(fpk::TempPath("fw.fpk"), upgrade_cases::FaultPackage());
    const KorventaRun run = RunKorventa({"--simulate=kv4470:link=full,kv6581:link=full", "upgrade", "--all", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(Has(run.out, "\r"));
    // The same steps as for a single converter, but without the indentation, and with "started"
    // and "done: " around them, since here each line has to make sense on its own.
    const std::vector<std::string> steps = {
        "started", "FPGA image 1/2 \"fpga\": 1300 bytes", "begin", "prepare", "erase", "data", "finish",
        "MCU image 2/2 \"MCU\": 1300 bytes", "switch to the loader",
        "switched to its loader; waiting for the loader to appear", "start (erase)", "data", "end of data", "finish",
        "done: Upgrade success, please restart device"};
    std::map<std::string, std::vector<std::string>> lines;
    std::istringstream out(run.out);
    std::string line;
    ASSERT_TRUE(std::getline(out, line));
    EXPECT_EQ(line, "Upgrading 2 converters with " + path + ": 2 image(s), 2600 bytes each");
    std::vector<std::string> others;
    while (std::getline(out, line)) {
        // The first ": " ends the converter's name. Later ones belong to the text, as in "1 KV4470
        // /dev/hidraw3: FPGA image 1/2 "fpga": 1300 bytes". The lines of the two converters may
        // mix in any order, so they are sorted by name before they are compared.
        const size_t colon = line.find(": ");
        if (line.starts_with("1 KV4470 /dev/hidraw3: ") || line.starts_with("2 KV6581 /dev/hidraw4: "))
            lines[line.substr(0, colon)].push_back(line.substr(colon + 2));
        else
            others.push_back(line);
    }
    EXPECT_EQ(lines["1 KV4470 /dev/hidraw3"], steps);
    EXPECT_EQ(lines["2 KV6581 /dev/hidraw4"], steps);
    // Apart from the first line, the closing count has to be the one line that names no converter.
    EXPECT_EQ(others, std::vector<std::string>{"Upgraded 2 of 2 converters."});
}

TEST(KorventaUpgrade, FailureInJsonWithTheToolsCode) {
    const std::string path = fpk::Write(fpk::TempPath("fw.fpk"), upgrade_cases::FaultPackage());
    // A fault is written as its kind, the command in hex and, after "@", the block: badmagic=41@1
    // spoils the reply to block 1 of command 0x41. That is an FPGA step, so the converter is not
    // in its loader; at 0x13, an MCU step after the switch, it is.
    const struct {
        std::string fault;
        int status;
        std::string code;
        bool inLoader;
    } cases[] = {
        {"badmagic=41@1", 9, "0x0041", false},
        {"unplug=13", 10, "0x0013", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const KorventaRun run = RunKorventa({"--simulate=kv4470:" + c.fault, "upgrade", path, "--json"});
        EXPECT_EQ(run.status, c.status);
        // Json has to be able to parse the whole of stdout, so a progress line that strayed into
        // it would fail here.
        const json doc = Json(run.out);
        EXPECT_EQ(doc["status"], c.status);
        EXPECT_EQ(doc["package"], path);
        const json& entry = doc["converters"][0];
        EXPECT_EQ(entry["code"], c.code);
        EXPECT_EQ(entry["tool-message"], "升级失败，错误代码：" + c.code);
        EXPECT_EQ(entry["left-in-loader"], c.inLoader);
        EXPECT_TRUE(Has(entry["error"].get<std::string>(), c.code)) << entry["error"];
        EXPECT_TRUE(Has(run.err, "upgrade failed at step " + c.code)) << run.err;  // progress and errors stay off stdout
    }
}

// --progress=json: every line of stderr is one event of the converter, from "started" to its
// end with the end's code and cause, and nothing of it reaches stdout.
TEST(KorventaUpgrade, ProgressAsOneJsonObjectPerEventOnStderr) {
    const std::string path = fpk::Write(fpk::TempPath("fw.fpk"), upgrade_cases::FaultPackage());
    const struct {
        std::string simulate;
        int status;
        std::string last;  // the last event, without its path
    } cases[] = {
        {"kv4470:link=full", 0, R"({"event":"done","converter":1})"},
        {"kv4470:badmagic=41@1", 9,
         R"({"event":"failed","converter":1,"code":"0x0041","cause":"not-acknowledged","image":1,"left-in-loader":false})"},
        {"kv4470:link=full:unplug=13", 10,
         R"({"event":"failed","converter":1,"code":"0x0013","cause":"converter-gone","image":2,"left-in-loader":true})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.simulate);
        const KorventaRun run = RunKorventa({"--simulate=" + c.simulate, "upgrade", "--progress=json", path});
        EXPECT_EQ(run.status, c.status) << run.err;
        // Without --json stdout keeps its plain text, so a brace in it would mean that an event
        // had gone to the wrong stream.
        EXPECT_FALSE(Has(run.out, "{")) << run.out;
        std::vector<json> events;
        std::istringstream lines(run.err);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("korventa: ")) continue;  // the error message of a failed upgrade
            EXPECT_FALSE(Has(line, "\r"));
            events.push_back(Json(line));
        }
        // At least the start, one event in between and the end. The check also has to come before
        // front() and back(), which are undefined on an empty vector.
        ASSERT_GE(events.size(), 3u) << run.err;
        EXPECT_EQ(events.front()["event"], "started");
        EXPECT_EQ(events.front()["bytes"], 2600);
        // Works on a copy: the path is checked by itself and removed, and the rest must equal the
        // row of the table exactly, with no further key.
        json last = events.back();
        EXPECT_EQ(last["path"], "/dev/hidraw3");
        last.erase("path");
        EXPECT_EQ(last, Json(c.last));
        for (const json& event : events) EXPECT_EQ(event["converter"], 1);
    }
}

// Several converters with --progress=json: every line of stderr is one whole event, and each
// converter's events run from "started" to its own end.
TEST(KorventaUpgrade, ProgressEventsOfSeveralConvertersStayWholeLines) {
    const std::string path = fpk::Write(fpk::TempPath("fw.fpk"), upgrade_cases::FaultPackage());
    // Just the third converter has a fault. The program still has to end with that one's status,
    // 9, although the other two succeed.
    const KorventaRun run = RunKorventa({"--simulate=kv4470:link=full,kv4470:link=full,kv6581:link=full:badmagic=41@1",
                                         "upgrade", "--all", "--progress=json", path});
    EXPECT_EQ(run.status, 9) << run.err;
    std::map<int, std::vector<std::string>> events;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("korventa: ")) continue;  // the failed one's error at the end
        // Parsing is itself the check for whole lines: two events written into each other would
        // not be valid JSON.
        const json event = Json(line);
        events[event["converter"].get<int>()].push_back(event["event"].get<std::string>());
    }
    // Makes sure that each of the three converters reported something, as the loop below sees just
    // those that did.
    ASSERT_EQ(events.size(), 3u) << run.err;
    for (const auto& [converter, names] : events) {
        SCOPED_TRACE(converter);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "started");
        EXPECT_EQ(names.back(), converter == 3 ? "failed" : "done");
        EXPECT_EQ(std::count(names.begin(), names.end(), "started"), 1);
    }
}

// Runs in this process, so that the simulated devices can be looked at afterwards. They are
// numbered in the order of --simulate: at(1) is the kv6581 that was asked for, at(0) the one that
// must be left alone.
TEST_F(InProcess, UpgradeWritesEveryImageThroughTheConvertersLoader) {
    const auto package = upgrade_cases::FaultPackage();
    const std::string path = fpk::Write(fpk::TempPath("through.fpk"), package);
    // Another converter first in the enumeration: the loader that appears is the one written.
    const KorventaRun result = run({"--simulate=kv4470,kv6581", "upgrade", "-d", "kv6581", path});
    EXPECT_EQ(result.status, 0) << result.err;
    const auto images = simulation->converters().at(1)->loader()->images();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_FALSE(images[0].mcu);
    // Compared inside EXPECT_TRUE, so a mismatch does not print 1300 bytes twice.
    EXPECT_TRUE(images[0].bytes == package.images[0].data);
    EXPECT_TRUE(images[1].mcu);
    EXPECT_TRUE(images[1].bytes == package.images[1].data);
    // Not a single frame may reach the other converter, which is stricter than finding no image in
    // it.
    EXPECT_EQ(simulation->converters().at(0)->loader()->framesReceived(), 0);
}

// --all: every converter and every device in its loader, not a device of no known model that
// does not answer from a loader; each is written the package.
TEST_F(InProcess, AllMeansTheConvertersAndTheLoadersOfTheScan) {
    const auto package = upgrade_cases::FaultPackage();
    const std::string path = fpk::Write(fpk::TempPath("all.fpk"), package);
    const KorventaRun result = run({"--simulate=kv4470,boot:iap,boot", "upgrade", "--all", path, "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    const json doc = Json(result.out);
    // Three devices are simulated and two are reported: the plain "boot" device must not show up
    // as a failed or skipped entry either.
    ASSERT_EQ(doc["converters"].size(), 2u) << doc.dump(1);
    EXPECT_EQ(doc["converters"][0]["model"], "KV4470");
    EXPECT_EQ(doc["converters"][1]["model"], "loader");
    EXPECT_EQ(loader()->images().size(), 2u);  // the converter: FPGA and MCU
    const auto& boots = simulation->bootloaders();
    ASSERT_EQ(boots.size(), 2u);
    // Leaving out the FPGA image is no failure for a device found in its loader, as the status
    // above is still 0.
    EXPECT_EQ(boots[0]->images().size(), 1u);  // the loader: MCU (it takes no FPGA image)
    EXPECT_TRUE(boots[1]->images().empty());
    // No restart and no image: the device that was passed over has not been sent into an upgrade.
    EXPECT_EQ(boots[1]->restarts(), 0);
}

// Without the USB ports (sysfs cannot say them), two converters restarting at once could not
// be told apart: they are upgraded one after the other, and each gets its own images.
TEST_F(InProcess, WithoutUsbPortsSeveralConvertersAreUpgradedOneAfterAnother) {
    // Has to be set before run(), which does the scan that then finds no ports.
    hidePorts = true;
    const auto package = upgrade_cases::FaultPackage();
    const std::string path = fpk::Write(fpk::TempPath("portless.fpk"), package);
    const KorventaRun result = run({"--simulate=kv4470,kv4470,kv6581", "upgrade", "--all", path, "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Upgrading one after another is announced on stderr, yet the run counts as a full success.
    EXPECT_TRUE(Has(result.err, "several converters cannot be upgraded at once; they are upgraded one after another"))
        << result.err;
    for (const auto& device : simulation->converters()) {
        const auto images = device->loader()->images();
        // The three converters get the same package, so a mix-up would show mainly in the count:
        // one loader with too many images and another with too few. The MCU image is the one
        // checked because it is written after the restart, when the device has to be found again.
        ASSERT_EQ(images.size(), 2u);
        EXPECT_TRUE(images[1].bytes == package.images[1].data);
    }
}

// A loader that does not come back in time: the converter is gone (status 10) with korventa's
// own reason and the step that could not be sent, and is left in its loader.
TEST_F(InProcess, ALoaderThatDoesNotComeBackIsAConverterGone) {
    const std::string path = fpk::Write(fpk::TempPath("late-loader.fpk"), upgrade_cases::FaultPackage());
    // The restart is set to 1500 ms, longer than the 1 s that this run waits for the loader, so
    // the wait has to run out.
    const KorventaRun result = run({"--simulate=kv4470:restart=1500", "upgrade", path, "--json"});
    EXPECT_EQ(result.status, 10) << result.err;
    const json entry = Json(result.out)["converters"][0];
    EXPECT_EQ(entry["code"], "0x0010");
    EXPECT_EQ(entry["left-in-loader"], true);
    EXPECT_TRUE(Has(entry["error"].get<std::string>(), "its loader did not appear on USB port 1-1 within 1 s of the switch"))
        << entry["error"];
}

// Eight images, five of them MCU images, on a full-speed link: after each switch, from the
// second on that of the converter's loader, korventa waits for the device that comes back.
TEST_F(InProcess, EveryMcuImageIsWaitedForAfterItsRestartOnAFullSpeedLink) {
    // The sizes lie around the block limit of 512: exactly one block, one byte more (513), two
    // full blocks (1024) and no data at all. No two are the same, so an image stored in the wrong
    // place shows up in the comparison. The id is 1 throughout, which leaves the name to tell FPGA
    // from MCU.
    fpk::Package package;
    const auto image = [](const char* name, size_t size, uint8_t seed) {
        return fpk::Image{name, 1, {}, 0, fpk::Pattern(size, seed)};
    };
    package.images = {image("mcu_a", 1300, 1), image("fpga_a", 700, 2),  image("MCU_b", 600, 3),
                      image("mcu_c", 513, 4),  image("fpga_b", 512, 5),  image("mcu_d", 100, 6),
                      image("fpga_c", 0, 7),   image("mcu_e", 1024, 8)};
    const std::string path = fpk::Write(fpk::TempPath("eight.fpk"), package);
    const KorventaRun result = run({"--simulate=kv4470:link=full:restart=150", "upgrade", path});
    EXPECT_EQ(result.status, 0) << result.err;
    // One restart for each MCU image, none for the three FPGA images between them.
    EXPECT_EQ(loader()->restarts(), 5);
    const auto images = loader()->images();
    ASSERT_EQ(images.size(), package.images.size());
    for (size_t i = 0; i < images.size(); ++i) EXPECT_TRUE(images[i].bytes == package.images[i].data) << "image " << i;
    // A frame sent before the loader was ready, or out of its order, must not be hidden by a later
    // success.
    EXPECT_EQ(loader()->framesRejected(), 0);
}

namespace {

using FaultCase = std::tuple<upgrade_cases::FaultStep, sim::BootFaultKind, bool>;  // ..., at full speed

// Builds names such as Step41_WrongMagic_FullSpeedLink. The block is not part of the name and
// gtest refuses two tests of the same name, so FaultSteps() has to list a command no more than
// once.
std::string FaultName(const ::testing::TestParamInfo<FaultCase>& info) {
    const auto& [step, kind, fullSpeed] = info.param;
    // Indexed by the value of sim::BootFaultKind, so the order has to follow that enum; the same
    // goes for `faults` in the test below.
    const char* kinds[] = {"NoReply", "WrongMagic", "Unplugged"};
    char name[48];
    std::snprintf(name, sizeof name, "Step%02X_%s%s", step.command, kinds[static_cast<int>(kind)],
                  fullSpeed ? "_FullSpeedLink" : "");
    return name;
}

}  // namespace

// gtest builds a new fixture for each combination, so a run starts without the images left in the
// loader by the one before.
class UpgradeFault : public InProcess, public ::testing::WithParamInterface<FaultCase> {};

// Puts one fault into one step, runs the upgrade and derives the expected status, message and
// remains from the command number and the kind of fault alone.
TEST_P(UpgradeFault, ExitStatusAndMessageOfEachStepAndKind) {
    const auto [step, kind, fullSpeed] = GetParam();
    const char* faults[] = {"noreply", "badmagic", "unplug"};
    char fault[32];
    // Writes the fault as the simulator reads it: command 0x41 with block 1 gives "badmagic=41@1",
    // and a negative block leaves the "@" part out.
    std::snprintf(fault, sizeof fault, "%s=%x%s", faults[static_cast<int>(kind)], step.command,
                  step.block >= 0 ? ("@" + std::to_string(step.block)).c_str() : "");
    const auto package = upgrade_cases::FaultPackage();
    const std::string path = fpk::Write(fpk::TempPath("fault.fpk"), package);

    const KorventaRun result =
        run({std::string("--simulate=kv4470:") + (fullSpeed ? "link=full:" : "") + fault, "upgrade", path});

    char code[64];
    // The messages show the command with four digits in capitals, so 0x4a would have to appear as
    // 0x004A, while the fault above takes it in the short form.
    std::snprintf(code, sizeof code, "upgrade failed at step 0x%04X: ", step.command);
    const std::string why = kind == sim::BootFaultKind::NoReply      ? "the converter did not answer"
                            : kind == sim::BootFaultKind::WrongMagic ? "the converter's reply was no acknowledgement"
                                                                     : "the converter went away";
    char toolText[64];
    std::snprintf(toolText, sizeof toolText, "(升级失败，错误代码：0x%04X)", step.command);
    // A converter that went away has a status of its own; a missing reply and a wrong one share 9.
    EXPECT_EQ(result.status, kind == sim::BootFaultKind::Unplug ? 10 : 9);
    EXPECT_TRUE(Has(result.err, std::string(code) + why + " " + toolText)) << result.err;
    // Commands below 0x40 belong to the MCU image, the others to the FPGA image, which
    // FaultPackage puts first.
    const bool mcuStep = step.command < 0x40;
    // Checks both ways, that the hint is there and that it is absent. 0x02 is the exception among
    // the MCU steps: it is the switch itself, and when it fails the converter has not reached its
    // loader.
    EXPECT_EQ(Has(result.err, "left in its loader"), mcuStep && step.command != 0x02) << result.err;
    // What the converter holds: said for the step that failed.
    const char* leftBehind = step.command == 0x42 || step.command == 0x45 ? "; nothing was written to the converter\n"
                             : !mcuStep ? "; the FPGA image may be left partly written: run the upgrade again\n"
                             : step.command == 0x02
                                 ? "; nothing of image 2/2 was written, the image before it was written in full\n"
                                 : "; the converter is left in its loader: finish with korventa upgrade -d loader ";
    EXPECT_TRUE(Has(result.err, leftBehind)) << result.err;
    // The FPGA image went in whole before an MCU step failed; nothing completed before.
    const auto images = loader()->images();
    // An unfinished image does not count. With a fault at 0x41 the list has to be empty; at 0x13
    // it holds the FPGA image and nothing of the MCU image.
    ASSERT_EQ(images.size(), mcuStep ? 1u : 0u);
    if (mcuStep) {
        EXPECT_TRUE(images[0].bytes == package.images[0].data);
    }
}

// Each step is run with three kinds of fault at two link speeds, so a step added to FaultSteps()
// brings six tests.
INSTANTIATE_TEST_SUITE_P(EveryStep, UpgradeFault,
                         ::testing::Combine(::testing::ValuesIn(upgrade_cases::FaultSteps()),
                                            ::testing::Values(sim::BootFaultKind::NoReply,
                                                              sim::BootFaultKind::WrongMagic,
                                                              sim::BootFaultKind::Unplug),
                                            ::testing::Bool()),
                         FaultName);

// A converter that does not take the switch to its loader, or answers nothing at all: the
// first step fails and nothing was written; there was no FPGA image to leave partly written.
TEST_F(InProcess, McuOnlyPackageFailingAtTheSwitchSaysNothingWasWritten) {
    // With a single MCU image the switch, 0x02, is the first step. The text about "the image
    // before it", which a package of two gets at the same step, would be wrong here.
    const std::string path = fpk::Write(fpk::TempPath("mcu.fpk"), {.images = {{"mcu_app", 2, {}, 0, fpk::Pattern(1300, 1)}}});
    // The first converter ignores just the switch, the second answers nothing. Both have to end
    // with the same message, so a version query without an answer must not stop the upgrade before
    // the switch.
    for (const char* converter : {"kv4470:noreply=2", "kv4470:silent"}) {
        SCOPED_TRACE(converter);
        const KorventaRun result = run({std::string("--simulate=") + converter, "upgrade", path});
        EXPECT_EQ(result.status, 9);
        EXPECT_TRUE(Has(result.err, "upgrade failed at step 0x0002: the converter did not answer (升级失败，错误代码："
                                    "0x0002); nothing was written to the converter\n"))
            << result.err;
        EXPECT_FALSE(Has(result.err, "FPGA")) << result.err;
    }
}

namespace {

// korventa started in the background with its output in files.
struct Background {
    // Stays above 0 for a started child and is -1 if fork failed. The caller has to wait for the
    // child and remove `dir`; out() and err() read the files anew at each call, so they can be
    // polled while the child writes.
    pid_t pid = -1;
    std::filesystem::path dir;
    std::string out() const { return ReadWhole(dir / "out"); }
    std::string err() const { return ReadWhole(dir / "err"); }
};

// Forks, points the child's stdout and stderr at two files and replaces it with the program. It
// returns at once, before the child has necessarily opened its files, so callers wait for a text
// to appear.
Background Start(const std::vector<std::string>& args) {
    Background run;
    // Named after the test process, so two calls share one directory: a run has to be over and its
    // directory removed before the next one starts.
    run.dir = std::filesystem::path(testing::TempDir()) / ("korventa-bg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(run.dir);
    const std::string out = (run.dir / "out").string(), err = (run.dir / "err").string();
    run.pid = ::fork();
    // The child must not return into the test. If execv fails, _exit ends it with 127 without
    // running the exit handlers or flushing the buffers it inherited from the test process.
    if (run.pid == 0) {
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        std::vector<char*> argv{const_cast<char*>(KORVENTA_PROGRAM)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(KORVENTA_PROGRAM, argv.data());
        ::_exit(127);
    }
    return run;
}

// Asks `done` every 10 ms and gives up once the limit has passed. The condition is tested before
// the clock, so it is tried at least once, and the steady clock keeps a change of the system time
// from shortening the wait.
template <typename Pred>
bool Within(std::chrono::seconds limit, Pred done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return true;
}

}  // namespace

TEST(KorventaUpgrade, CtrlCDuringTheTransferAsksForASecondThenStopsInTheLoader) {
    fpk::Package package;
    package.images = {{"mcu_app", 2, {}, 0, fpk::Pattern(400 * 512, 5)}};  // 4 s on a full-speed link
    const std::string path = fpk::Write(fpk::TempPath("slow.fpk"), package);
    Background run = Start({"--simulate=kv4470:link=full", "upgrade", path});
    // Must hold before any signal is sent: kill with -1 addresses every process the user may
    // signal.
    ASSERT_GT(run.pid, 0);
    // Waits for the data step, because Ctrl-C is treated differently before the transfer, as the
    // next test shows. The transfer then has to last until the second press, hence the large
    // image.
    ASSERT_TRUE(Within(std::chrono::seconds(10), [&] { return Has(run.out(), "start (erase)\n  data\n"); })) << run.out();

    ::kill(run.pid, SIGINT);
    // The second signal may be sent only after this answer. Two SIGINTs that are pending at the
    // same time merge into one, and the second press would be lost.
    EXPECT_TRUE(Within(std::chrono::seconds(5), [&] { return Has(run.err(), "Press Ctrl-C again"); })) << run.err();
    EXPECT_TRUE(Has(run.err(), "Stopping now leaves it in its loader")) << run.err();
    int status = 0;
    // With WNOHANG a result of 0 means that the child is still running. Had it ended, this call
    // would already have collected it.
    EXPECT_EQ(::waitpid(run.pid, &status, WNOHANG), 0) << "the first Ctrl-C ended it";

    ::kill(run.pid, SIGINT);
    ASSERT_EQ(::waitpid(run.pid, &status, 0), run.pid);
    // WEXITSTATUS has a meaning only for a normal exit, not for an end by signal, so this comes
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 11);
    EXPECT_TRUE(Has(run.err(), "upgrade stopped")) << run.err();
    EXPECT_TRUE(Has(run.err(), "the converter is left in its loader")) << run.err();
    std::filesystem::remove_all(run.dir);
}

TEST(KorventaUpgrade, CtrlCBeforeTheTransferEndsTheProgramAsUsual) {
    const std::string path = fpk::Write(fpk::TempPath("fw.fpk"), upgrade_cases::FaultPackage());
    // The version query waits for a reply that does not come: nothing has been written yet.
    Background run = Start({"--simulate=kv4470:noreply=15", "upgrade", path});
    // "Upgrading" is printed before the version query, so the signal arrives while the program
    // waits for the reply.
    ASSERT_TRUE(Within(std::chrono::seconds(10), [&] { return Has(run.out(), "Upgrading"); })) << run.out();
    ::kill(run.pid, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(run.pid, &status, 0), run.pid);
    // Before the transfer SIGINT has to end the program by the signal itself, so that a shell sees
    // an interrupted command, and not with the exit status 11 of a stopped upgrade.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    std::filesystem::remove_all(run.dir);
}

// Ctrl-C over a batch of three converters, two at a time: the first press says for each
// running upgrade what stopping would leave and lets them finish, and the third never starts;
// a second press stops the running ones too.
TEST(KorventaUpgrade, CtrlCOverABatchLetsTheRunningFinishAndStartsNoMore) {
    // 60 blocks for each converter: long enough for the presses to arrive while both are writing,
    // short enough to let them finish in the run with one press.
    fpk::Package package;
    package.images = {{"fpga", 1, {}, 0, fpk::Pattern(60 * 512, 6)}};  // 0.7 s on a full-speed link
    const std::string path = fpk::Write(fpk::TempPath("batch.fpk"), package);
    for (const int presses : {1, 2}) {
        SCOPED_TRACE(presses);
        Background run = Start({"--simulate=kv4470:link=full,kv4470:link=full,kv4470:link=full", "upgrade", "--all",
                                "-j", "2", path, "--json"});
        ASSERT_GT(run.pid, 0);
        // With --json the progress goes to stderr.
        ASSERT_TRUE(Within(std::chrono::seconds(10), [&] {
            // Both running upgrades have to be in their data step, otherwise the first press would
            // not find two of them to report on.
            return Has(run.err(), "1 KV4470 /dev/hidraw3: data") && Has(run.err(), "2 KV4470 /dev/hidraw4: data");
        })) << run.err();
        ::kill(run.pid, SIGINT);
        ASSERT_TRUE(Within(std::chrono::seconds(5), [&] { return Has(run.err(), "Press Ctrl-C again"); })) << run.err();
        EXPECT_TRUE(Has(run.err(), "korventa: 1 KV4470 /dev/hidraw3: its FPGA image is being written")) << run.err();
        EXPECT_TRUE(Has(run.err(), "korventa: 2 KV4470 /dev/hidraw4: its FPGA image is being written")) << run.err();
        // Sent only after the answer to the first press was seen, so that the two signals cannot
        // merge.
        if (presses == 2) ::kill(run.pid, SIGINT);
        int status = 0;
        ASSERT_EQ(::waitpid(run.pid, &status, 0), run.pid);
        ASSERT_TRUE(WIFEXITED(status));
        // 11 in both runs: even when the two running upgrades finish, the third was not carried
        // out.
        EXPECT_EQ(WEXITSTATUS(status), 11);
        const json doc = Json(run.out());
        ASSERT_EQ(doc["converters"].size(), 3u) << doc.dump(1);
        // One press lets both finish with 0; the second stops them with 11. The third converter
        // keeps its entry in either case, so the JSON accounts for the whole batch.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(doc["converters"][i]["status"], presses == 1 ? 0 : 11) << i;
        EXPECT_EQ(doc["converters"][2]["status"], 11);
        EXPECT_EQ(doc["converters"][2]["error"], "upgrade not started: Ctrl-C was pressed");
        if (presses == 2) {
            EXPECT_TRUE(Has(doc["converters"][0]["error"].get<std::string>(), "upgrade stopped")) << doc.dump(1);
        }
        // The next pass uses the same directory name. Text left from this one could satisfy its
        // waits before the new child has emptied the files.
        std::filesystem::remove_all(run.dir);
    }
}

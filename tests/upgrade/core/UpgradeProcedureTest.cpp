/*
 * Runs whole upgrades against a simulated converter and judges them from both sides: by what the
 * fake window shows and logs, and by the images, frames and restarts the converter itself has
 * counted. A typical test connects, writes a package to a temporary file, runs the upgrade to its
 * end and then checks messages, progress and the busy flag. Failures are staged in the package
 * file beforehand, or by a frame observer that changes the file when a given command reaches the
 * converter, which places the damage at an exact step. The extension check and the progress ticker
 * are tested first, without a converter.
 */
#include "tests/support/FpkWriter.h"
#include "tests/upgrade/core/OpenFiles.h"
#include "tests/upgrade/core/UpgradeFixture.h"
#include "upgrade/core/UpgradeProcedure.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace flashlane;
using std::chrono::milliseconds;

// The first tick already gives 35, so the ticker starts from 30. Ten ticks reach 80, and the
// eleventh gives 30 where 85 would follow; the twelfth is 35 again.
TEST(ProgressTicker, ElevenTicksComeBackToThirty) {
    ProgressTicker ticker;
    std::vector<int> positions;
    for (int i = 0; i < 12; ++i) positions.push_back(ticker.tick());
    EXPECT_EQ(positions, (std::vector<int>{35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 30, 35}));
}

// Four characters are compared, dot included, so ".fpkx" passes as ".fpk" while ".FPK" does not. A
// dot in a directory name is no extension, and in "fw.fpk.bin" the last one decides.
TEST(PackageExtension, FirstFourCharactersOfTheLastExtensionWithCase) {
    const struct {
        const char* path;
        bool accepted;
    } cases[] = {{"/tmp/fw.fpk", true},     {"/tmp/fw.FPK", false}, {"/tmp/fw.fpkx", true},
                 {"/tmp/fw", false},        {"/tmp/a.fpk/fw", false}, {"fw.bin.fpk", true},
                 {"fw.fpk.bin", false},     {" ", false},             {"", false}};
    for (const auto& c : cases) EXPECT_EQ(HasPackageExtension(c.path), c.accepted) << c.path;
}

// Connects, chooses a package and runs the upgrade in separate steps, so that a test can change
// the file, the flags or the observer between them.
class Upgrade : public UpgradeFixture {
protected:
    // The converter has to be on the bus before OnConnect looks for it. The check is an EXPECT
    // because an ASSERT returns without a value and does not compile in a function that returns
    // one.
    std::shared_ptr<sim::BootloaderDevice> connect(sim::BootloaderSetup setup = FastLoader()) {
        auto device = simulation.addBootloader(setup);
        makeTool();
        tool->OnConnect();
        EXPECT_EQ(link().connected.load(), 1);
        return device;
    }
    // Sets the window's path to the file just written, which is where the upgrade takes it from.
    // The tests that damage a file later also read the path from there.
    void choose(const fpk::Package& package, const std::string& name = "fw.fpk") {
        ui.packagePath = fpk::Write(fpk::TempPath(name), package);
    }
    // Runs the upgrade with standard output captured; returns the trace.
    std::string upgrade() {
        ::testing::internal::CaptureStdout();
        // OnUpgrade returns when the upgrade has ended, so callers can check the results at once.
        // Calls it posted to the window's queue are not served here.
        tool->OnUpgrade();
        // The trace goes through stdio's buffer; unflushed text could miss the capture and turn up
        // in a later one.
        std::fflush(stdout);
        return ::testing::internal::GetCapturedStdout();
    }
    // The images of the two kinds differ in name as well as in data: the mixed package test takes
    // the lower-case "mcu" prefix as the sign of an MCU image.
    static fpk::Image Mcu(size_t size, uint8_t seed) { return {"mcu_app", 2, {}, 0x08004000, fpk::Pattern(size, seed)}; }
    static fpk::Image Fpga(size_t size, uint8_t seed) { return {"Fpga_main", 3, {}, 0, fpk::Pattern(size, seed)}; }

    void expectSuccessMessage() {
        // Exactly one message is expected since the list was last cleared, so a test with several
        // upgrades has to account for earlier ones. On a mismatch the log is printed, which names
        // the step that failed. The ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(ui.messages.size(), 1u) << ::testing::PrintToString(ui.log());
        EXPECT_EQ(ui.messages[0].text, "Upgrade success, please restart device");
        EXPECT_EQ(ui.messages[0].caption, "Upgrade success");
        EXPECT_TRUE(ui.messages[0].okCancel);
        EXPECT_TRUE(ui.messages[0].withoutOwner);
    }
};

namespace {
// What a program without a window learns: the readings and the end, as values.
struct RecordedValues : UpgradeObserver {
    void mcuVersionRead(const std::optional<McuVersion>& version) override { mcu.push_back(version); }
    void upgradeEnded(const UpgradeOutcome& outcome) override { ends.push_back(outcome); }
    std::vector<std::optional<McuVersion>> mcu;
    std::vector<UpgradeOutcome> ends;
};
}  // namespace

TEST_F(Upgrade, TheVersionReadAndTheEndReachTheObserverAsValues) {
    auto device = connect();
    RecordedValues values;
    // The tool is given a plain pointer, so the recorder must outlive the upgrades run below.
    tool->context().observer = &values;

    choose({.images = {Fpga(700, 1), Mcu(600, 2)}});
    upgrade();
    // The version is read once for the package, not once per image, and the outcome carries the
    // same reading as mcuBefore.
    ASSERT_EQ(values.mcu.size(), 1u);
    ASSERT_TRUE(values.mcu[0]);
    EXPECT_EQ(values.mcu[0]->text(), "V2.3");
    ASSERT_EQ(values.ends.size(), 1u);
    EXPECT_EQ(values.ends[0].end, UpgradeEnd::Done);
    // Images are numbered from 1, so 2 is the last of this package; the cases below, which end
    // before the first image, report 0.
    EXPECT_EQ(values.ends[0].image, 2);
    EXPECT_TRUE(values.ends[0].switchedToLoader);
    ASSERT_TRUE(values.ends[0].mcuBefore);
    EXPECT_EQ(values.ends[0].mcuBefore->text(), "V2.3");
    expectSuccessMessage();

    // Ends before anything is sent: what the window says comes from the value alone.
    const struct {
        const char* name;
        fpk::Package package;
        UpgradeEnd end;
        const char* refusal;
    } cases[] = {{"fw.bin", {.images = {Fpga(10, 1)}}, UpgradeEnd::BadExtension, ""},
                 {"empty.fpk", {}, UpgradeEnd::PackageRefused, "it holds no image"}};
    for (const auto& c : cases) {
        // Cleared for each case, so that a size of 1 below means one end per upgrade and not one
        // left from the case before.
        values.ends.clear();
        choose(c.package, c.name);
        upgrade();
        ASSERT_EQ(values.ends.size(), 1u) << c.name;
        EXPECT_EQ(values.ends[0].end, c.end) << c.name;
        EXPECT_EQ(values.ends[0].refusal, c.refusal) << c.name;
        EXPECT_EQ(values.ends[0].image, 0) << c.name;
    }
}

// The parameter: on a full-speed link (or the instant one).
class UpgradeOnLink : public Upgrade, public ::testing::WithParamInterface<bool> {};

TEST_P(UpgradeOnLink, MixedPackageArrivesByteForByte) {
    auto setup = FastLoader(GetParam());
    setup.loaderVendorId = 0x2EE4;
    setup.loaderProductId = 0x001A;
    auto device = connect(setup);
    // The FPGA sizes lie around the 512-byte block their data is sent in: 1300 is two blocks and
    // 276 bytes, 513 is a block and a single byte, and 0 has no data at all but still counts as an
    // image. The trailing bytes after the last image must not disturb the upgrade.
    fpk::Package package;
    package.images = {Fpga(1300, 1), Mcu(2000, 2), Fpga(0, 3), Mcu(512, 4), Fpga(513, 5)};
    package.trailing = {9, 9, 9};
    choose(package);

    upgrade();
    expectSuccessMessage();
    const auto images = device->images();
    ASSERT_EQ(images.size(), package.images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i].mcu, package.images[i].name.starts_with("mcu")) << i;
        // Compared as a bool, so a mismatch prints the image's number instead of the contents of
        // both buffers.
        EXPECT_TRUE(images[i].bytes == package.images[i].data) << "image " << i;
    }
    EXPECT_EQ(device->framesRejected(), 0);
    EXPECT_EQ(device->restarts(), 2);  // once per MCU image
    // After a restart the converter has another path; the link has to hold the new one, or the
    // images after the first MCU image would have gone nowhere.
    EXPECT_EQ(link().devicePath(), device->path());
    // The tool went on with the loader's interface (a new hidraw node with the loader's IDs).
    const auto interfaces = simulation.backend().enumerate();
    ASSERT_TRUE(interfaces);
    const auto loader = std::find_if(interfaces->begin(), interfaces->end(),
                                     [&](const auto& info) { return info.path == device->path(); });
    ASSERT_NE(loader, interfaces->end());
    // The interface path spells the IDs in lower-case hex of four digits: 0x2EE4 becomes vid_2ee4
    // and 0x001A becomes pid_001a.
    EXPECT_NE(loader->interfacePath.find("vid_2ee4&pid_001a"), std::string::npos);
    // Neither the two restarts nor the success message replaces this status.
    EXPECT_EQ(ui.status, "Upgrading...");
    // Five starts and five successes: the empty third image is logged like the others.
    EXPECT_EQ(ui.logCount("升级开始 (time)\n"), 5);
    EXPECT_EQ(ui.logCount("升级成功 (time)\n"), 5);
    EXPECT_EQ(ui.progress.front(), 20);
    EXPECT_EQ(ui.progress.back(), 100);
    // The flag must be back at 0 on every way out: while it is set, a further upgrade does
    // nothing.
    EXPECT_EQ(link().transferBusy.load(), 0);
    EXPECT_EQ(OpenDescriptors(ui.packagePath), 0);
    // Header and records stay readable in the tool's state after the end; index 4 is the fifth
    // image.
    EXPECT_EQ(tool->state().header.count, 5);
    EXPECT_EQ(FieldText(tool->state().records[4].name), "Fpga_main");
}

// Eight images, five of them MCU images: each MCU image restarts the converter (its loader
// from the second on) and is waited for and found again.
TEST_P(UpgradeOnLink, EveryMcuImageOfAFullPackageIsWaitedForAfterItsRestart) {
    auto device = connect(FastLoader(GetParam()));
    // Eight images are the most a package may hold. Images 1, 3, 4, 6 and 8 are MCU images, hence
    // the five restarts expected below; 3 and 4 follow each other directly, so one restart comes
    // with no FPGA image in between.
    fpk::Package package;
    package.images = {Mcu(1300, 1), Fpga(700, 2), Mcu(600, 3), Mcu(513, 4),
                      Fpga(512, 5), Mcu(100, 6),  Fpga(0, 7),  Mcu(1024, 8)};
    choose(package);
    upgrade();
    expectSuccessMessage();
    EXPECT_EQ(device->restarts(), 5);
    const auto images = device->images();
    ASSERT_EQ(images.size(), package.images.size());
    for (size_t i = 0; i < images.size(); ++i) EXPECT_TRUE(images[i].bytes == package.images[i].data) << "image " << i;
    EXPECT_EQ(device->framesRejected(), 0);
}

INSTANTIATE_TEST_SUITE_P(Links, UpgradeOnLink, ::testing::Bool(), LinkName);

TEST_F(Upgrade, DemoModeConverterComesBackAsItselfAfterItsRestart) {
    // The demo's set of interfaces, other HID devices included: after the MCU image's restart
    // the rescan must find the converter again, not another interface.
    std::string error;
    const auto options = sim::ParseLoaderSimulationArguments({"--simulate=boot:restart=25"}, error);
    // Has to stop the test on a bad argument, since the options are dereferenced next.
    ASSERT_TRUE(options) << error;
    sim::LoaderSimulation demo(*options);
    // The swap must come before makeTool, which takes its backend from the fixture's simulation.
    // The fixture's first simulation lives on in the local variable until the test ends.
    std::swap(simulation, demo);
    makeTool();
    tool->OnConnect();
    ASSERT_EQ(link().connected.load(), 1);
    fpk::Package package;
    package.images = {Mcu(1500, 7)};
    choose(package);
    upgrade();
    expectSuccessMessage();
    // The demo creates its converter itself, so it is fetched from the simulation here instead of
    // being kept from addBootloader.
    ASSERT_EQ(simulation.bootloaders()[0]->images().size(), 1u);
    EXPECT_TRUE(simulation.bootloaders()[0]->images()[0].bytes == package.images[0].data);
}

TEST_F(Upgrade, FpgaImageStepsTraceAndProgress) {
    auto device = connect();
    choose({.images = {Fpga(1300, 7)}});
    const std::string trace = upgrade();
    expectSuccessMessage();
    // After 20 and 30 come seven ticks of five, 35 to 65, and then 100. A longer transfer can pass
    // 80 and fall back to 30, so the values need not rise throughout.
    EXPECT_EQ(ui.progress, (std::vector<int>{20, 30, 35, 40, 45, 50, 55, 60, 65, 100}));
    EXPECT_EQ(ui.mcuVersion, "MCU current version:V2.3");
    // The upgrade asks for the MCU version alone; the FPGA field is left a single blank.
    EXPECT_EQ(ui.fpgaVersion, " ");
    // tempLen is what remains after each block of 512: 1300 - 512 = 788, 788 - 512 = 276, and the
    // last 276 bytes leave 0. dwSpaceTime is matched without its value.
    const char* expectedInOrder[] = {"the file count is 1\n", "fpga 1 \n", "fpga 2 \n", "fpga 3 \n",
                                     "dwSpaceTime = ",        "fpga 4 \n", "tempLen = 788 \n", "tempLen = 276 \n",
                                     "tempLen = 0 \n",        "fpga 5 \n", "fpga over \n",     "all file send ok \n"};
    size_t at = 0;
    for (const char* line : expectedInOrder) {
        // Each search starts where the previous text was found, so the lines must appear in this
        // order, with other output allowed between them.
        const auto found = trace.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in\n" << trace;
        at = found;
    }
}

TEST_F(Upgrade, McuImageTracesItsSteps) {
    connect();
    choose({.images = {Mcu(1300, 8)}});
    const std::string trace = upgrade();
    expectSuccessMessage();
    size_t at = 0;
    for (const char* line : {"mcu 1\n", "mcu 2\n", "mcu 3 \n", "mcu  4\n", "mcu  5\n", "mcu  over \n"}) {
        const auto found = trace.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in\n" << trace;
        at = found;
    }
    // The remaining length is traced for FPGA data only.
    EXPECT_EQ(trace.find("tempLen"), std::string::npos);
}

TEST_F(Upgrade, PackageWithoutImagesIsRefusedBeforeAnythingIsSent) {
    // Nothing would be written, and a success would be reported. A large file of zeros
    // (count 0) is such a package.
    auto device = connect();
    // The file does contain an image in both rounds; the count in the header decides, and a
    // negative one is treated like zero.
    for (const int32_t count : {0, -1}) {
        ui.messages.clear();
        choose({.count = count, .images = {Fpga(100, 1)}});
        upgrade();
        ASSERT_EQ(ui.messages.size(), 1u) << count;
        EXPECT_EQ(ui.messages[0].text, "Invalid upgrade file: it holds no image.");
        EXPECT_TRUE(ui.progress.empty());
        EXPECT_EQ(link().transferBusy.load(), 0);
    }
    EXPECT_EQ(device->framesReceived(), 0);
}

TEST_F(Upgrade, PathThatIsNoRegularFileIsRefusedAtOnce) {
    auto device = connect();
    // Opening a FIFO for reading normally blocks until a writer appears, so a tool that opened the
    // path before checking its type would hang here.
    const std::string fifo = fpk::TempPath("fifo.fpk");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string directory = fpk::TempPath("directory.fpk");
    std::filesystem::create_directory(directory);
    const std::string device_link = fpk::TempPath("null.fpk");
    // A symbolic link to a device: the type that counts is that of the link's target.
    std::filesystem::create_symlink("/dev/null", device_link);
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {fifo, "Invalid upgrade file: it is a FIFO, not a file."},
        {directory, "Invalid upgrade file: it is a directory, not a file."},
        {device_link, "Invalid upgrade file: it is a device, not a file."},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        ui.packagePath = c.path;
        std::atomic<bool> done{false};
        // On its own thread, so that a blocked open fails the test after three seconds instead of
        // hanging it.
        std::thread upgrading([&] {
            upgrade();
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(milliseconds(5));
        // Noted before the release below, after which a blocked upgrade would finish and look
        // punctual.
        const bool blocked = !done;
        // Opening the write end wakes a reader stuck in open, without which join would never
        // return. O_NONBLOCK keeps this call from blocking in its turn when nobody is reading.
        if (blocked) ::close(::open(c.path.c_str(), O_WRONLY | O_NONBLOCK));  // lets a blocked open go on
        upgrading.join();
        EXPECT_FALSE(blocked) << c.path;
        ASSERT_EQ(ui.messages.size(), 1u) << c.path;
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(link().transferBusy.load(), 0);
    }
    EXPECT_EQ(device->framesReceived(), 0);
}

TEST_F(Upgrade, InIapModeFpgaImagesAreSkipped) {
    auto setup = FastLoader();
    // In this mode the FPGA image is passed over with a trace line and the upgrade still ends in
    // success, so the converter's first image is the package's second.
    setup.iapMode = true;
    auto device = connect(setup);
    fpk::Package package{.images = {Fpga(700, 1), Mcu(600, 2)}};
    choose(package);
    const std::string trace = upgrade();
    expectSuccessMessage();
    EXPECT_NE(trace.find("IAP error \n"), std::string::npos);
    ASSERT_EQ(device->images().size(), 1u);
    EXPECT_TRUE(device->images()[0].mcu);
    EXPECT_TRUE(device->images()[0].bytes == package.images[1].data);
}

TEST_F(Upgrade, SlowEraseIsWaitedFor) {
    auto setup = FastLoader();
    // The ordinary reply limit of the shortened timing is 150 ms and the slow one 250 ms, so 200
    // ms passes only if the erase step uses the slow limit.
    setup.eraseDelay = milliseconds(200);  // over the ordinary limit, under the erase limit
    auto device = connect(setup);
    choose({.images = {Fpga(600, 1), Mcu(600, 2)}});
    upgrade();
    expectSuccessMessage();
    EXPECT_EQ(device->images().size(), 2u);
}

TEST_F(Upgrade, RejectedExtensionResetsThePathAndTheNextTryWorks) {
    auto device = connect();
    choose({.images = {Fpga(10, 1)}}, "fw.FPK");
    upgrade();
    // The blank is itself refused by the extension check, so pressing Upgrade again without
    // choosing a file sends nothing either.
    EXPECT_EQ(ui.packagePath, " ");
    EXPECT_EQ(link().transferBusy.load(), 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(device->framesReceived(), 0);

    tool->QueryFpgaVersion();  // the buttons work in between
    EXPECT_EQ(ui.fpgaVersion, "FPGA current version:V1.2 ");
    choose({.images = {Fpga(10, 1)}}, "fw.fpkx");
    upgrade();
    expectSuccessMessage();
}

TEST_F(Upgrade, UnreadablePackageIsReported) {
    auto device = connect();
    ui.packagePath = fpk::TempPath("missing.fpk");
    // The whole trace is this one line: a file that cannot be opened ends the upgrade before any
    // step is traced, with a message of its own and not as an invalid package.
    EXPECT_EQ(upgrade(), "Open file failure\n");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Open file failed");
    EXPECT_EQ(link().transferBusy.load(), 0);
    EXPECT_TRUE(ui.progress.empty());
}

TEST_F(Upgrade, DamagedPackagesAreRefusedBeforeAnythingIsSent) {
    auto device = connect();
    const fpk::Image image = Fpga(600, 1);
    // The cut at 72 + 44 + 100 = 216 bytes falls within the first image's data, the one at 40
    // within the header. A count of 2 with one image makes the second record run out.
    const struct {
        fpk::Package package;
        const char* message;
    } cases[] = {
        {{.images = std::vector<fpk::Image>(9, image)}, "Invalid upgrade file: it holds 9 images, at most 8 are allowed."},
        {{.count = 2, .images = {image}}, "Invalid upgrade file: the record of image 2 ends early."},
        {{.images = {image}, .cutTo = 72 + 44 + 100}, "Invalid upgrade file: the data of image 1 end early."},
        {{.images = {{"mcu", 1, -512, 0, {}}}}, "Invalid upgrade file: the size of image 1 is negative."},
        {{.images = {image}, .cutTo = 40}, "Invalid upgrade file: the header ends early."},
        {{.count = 0, .images = {}}, "Invalid upgrade file: it holds no image."},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        ui.progress.clear();
        choose(c.package);
        upgrade();
        ASSERT_EQ(ui.messages.size(), 1u) << c.message;
        EXPECT_EQ(ui.messages[0].text, c.message);
        // The same sentence goes to the message box and, with the time added, to the log.
        EXPECT_EQ(ui.logCount(std::string(c.message) + " (time)\n"), 1);
        EXPECT_TRUE(ui.progress.empty());
        EXPECT_EQ(link().transferBusy.load(), 0);
        // A refused package must be closed as well, or each failed try would leave a descriptor
        // open.
        EXPECT_EQ(OpenDescriptors(ui.packagePath), 0);
    }
    EXPECT_EQ(device->framesReceived(), 0);
}

TEST_F(Upgrade, PackageGoneBeforeTheMcuDataFailsWithFF) {
    auto device = connect();
    choose({.images = {Mcu(600, 1)}});
    const std::string path = ui.packagePath;
    // Removing a file on Linux leaves descriptors already open readable, so this failure shows
    // that the MCU sequence opens the path again for its data. The package has passed its checks
    // by the time 0x10 arrives.
    device->setFrameObserver([path](uint8_t command) {
        if (command == 0x10) std::remove(path.c_str());
    });
    upgrade();
    EXPECT_EQ(ui.logCount("升级失败，错误代码：0x00FF (time)\n"), 1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(link().transferBusy.load(), 0);
}

TEST_F(Upgrade, NothingHappensWhenNotConnectedOrBusy) {
    auto device = simulation.addBootloader(FastLoader());
    makeTool();
    choose({.images = {Fpga(10, 1)}});
    // Not connected yet, so this first try must do nothing; the second one is connected but finds
    // the busy flag set by hand.
    upgrade();
    tool->OnConnect();
    link().transferBusy.store(1);
    upgrade();
    EXPECT_TRUE(ui.progress.empty());
    EXPECT_EQ(ui.mcuVersion, "");
    EXPECT_EQ(device->framesReceived(), 0);
}

TEST_F(Upgrade, PackageCutShortDuringTheUpgradeStopsAtTheMissingData) {
    auto device = connect();
    choose({.images = {Fpga(64 * 1024, 1)}});
    const std::string path = ui.packagePath;
    device->setFrameObserver([path](uint8_t command) {
        // Cut at the erase step, after the package was checked at full length. Unlike a removal, a
        // truncation also shows through a descriptor that is already open.
        if (command == 0x40) std::filesystem::resize_file(path, 72 + 44 + 100);
    });
    upgrade();
    EXPECT_EQ(ui.logCount("The upgrade file ends before the image's data (time)\n"), 1);
    EXPECT_EQ(ui.logCount("升级失败，错误代码：0x0041 (time)\n"), 1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(link().transferBusy.load(), 0);
    // The full 64 KiB would take 128 data blocks of 512 bytes, so fewer frames than that prove the
    // sending stopped early.
    EXPECT_LT(device->framesReceived(), 128);  // stopped where the data ended
}

TEST_F(Upgrade, ButtonsPressedWhileAnUpgradeRunsStartNothing) {
    auto setup = FastLoader();
    // Keeps the upgrade waiting in the erase step long enough for the button handlers below to run
    // in the middle of it.
    setup.eraseDelay = milliseconds(50);
    auto device = connect(setup);
    choose({.images = {Fpga(1300, 1)}});
    // Atomic because the observer does not run on the test's thread, which reads both while the
    // upgrade is going on.
    std::atomic<int> reentered{0};
    std::atomic<bool> erasing{false};
    device->setFrameObserver([&](uint8_t command) {
        // Counts version queries of both kinds; a button that got through would add to the
        // upgrade's own one.
        if (command == 0x15 || command == 0x46) ++reentered;
        if (command == 0x40) erasing = true;
    });
    // The upgrade on a thread of its own, as the window runs it; the buttons' handlers on
    // this one while it waits for the erase step.
    std::thread upgrading([&] { upgrade(); });
    while (!erasing) std::this_thread::sleep_for(milliseconds(1));
    tool->QueryMcuVersion();
    tool->QueryFpgaVersion();
    tool->OnUpgrade();
    tool->OnConnect();
    upgrading.join();

    expectSuccessMessage();
    EXPECT_EQ(reentered.load(), 1);  // the upgrade's own version query only
    // A second upgrade started by the button would have delivered the image twice.
    EXPECT_EQ(device->images().size(), 1u);
    EXPECT_EQ(ui.logCount("读访问打开设备成功 (time)\n"), 1);  // the Connect before the upgrade only
}

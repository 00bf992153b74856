#include "devicelink/CommandFrame.h"
#include "simulator/LoaderSimulation.h"
#include "simulator/Simulation.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

namespace {

TEST(SimulationOptions, DeviceListAndOptions) {
    std::string error;
    // A comma separates devices and a colon separates the options of one device, so the space in
    // "Rack A" needs no quoting. The log file is a separate argument that follows its switch.
    const auto options = sim::ParseSimulationArguments(
        {"prog", "--simulate=kv4470:fw=12.43:name=Rack A,kv6580:dip=off:late=700:silent", "--sim-log", "/tmp/x"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->enabled);
    EXPECT_EQ(options->logFile, "/tmp/x");
    ASSERT_EQ(options->devices.size(), 2u);
    EXPECT_EQ(options->devices[0].firmware, std::make_pair(uint8_t{12}, uint8_t{43}));
    EXPECT_EQ(options->devices[0].name, "Rack A");
    EXPECT_FALSE(options->devices[1].pcControl);
    EXPECT_EQ(options->devices[1].faults.replyDelay.count(), 700);
    EXPECT_TRUE(options->devices[1].faults.silent);

    // Without the switch parsing still succeeds, so a caller has to look at enabled and not only
    // at whether there is a result.
    const auto plain = sim::ParseSimulationArguments({"prog"}, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->enabled);
}

TEST(SimulationOptions, MalformedArgumentsAreRefused) {
    for (const char* arg : {"--simulate=kv9999", "--simulate=kv4470:fw=300.1", "--simulate=kv4470:fw=12",
                            "--simulate=kv4470:input=256", "--simulate=kv4470:input=", "--simulate=kv4470:link=slow",
                            "--simulate=kv6580:dip=maybe", "--simulate=kv6580:late=soon", "--simulate=kv6580:color=red",
                            "--simulate=boot:link=slow", "--simulate=boot:silent=1", "--simulate=boot:restart=soon",
                            "--simulate=kv4470:restart=", "--simulate=boot:back-port=9", "--simulate=kv4470:back-port=",
                            "--simulate=kv4470:back-port=1-", "--simulate=boot:back-port",
                            "--sim-log"}) {
        std::string error;
        EXPECT_FALSE(sim::ParseSimulationArguments({"prog", arg}, error)) << arg;
        EXPECT_FALSE(error.empty()) << arg;
    }
}

TEST(SimulationOptions, DefaultSetHasOneOfEachModelAmongForeignInterfaces) {
    // The device list stays empty while the simulation is enabled, which selects the default set:
    // three converters, with three other interfaces beside them to make six.
    sim::SimulationOptions options;
    options.enabled = true;
    sim::Simulation simulation(options);
    ASSERT_EQ(simulation.converters().size(), 3u);
    EXPECT_EQ(simulation.backend().enumerate()->size(), 6u);
}

// Names on the command line are UTF-8; the device holds them as the programs send them, in
// the Windows-1252 code page (one byte each), not as the UTF-8 bytes.
TEST(SimulationOptions, NamesAreKeptInTheProgramsCodePage) {
    // The accented letter shrinks from two bytes to one and the euro sign from three to one. A
    // character that the code page lacks becomes a single question mark, not one for each of its
    // bytes.
    const struct {
        const char* arg;
        std::string held;
    } cases[] = {
        {"--simulate=kv4470:name=Rack A", "Rack A"},
        {"--simulate=kv4470:name=Caf\xc3\xa9 \xe2\x82\xac", "Caf\xe9 \x80"},
        {"--simulate=kv4470:name=\xe4\xb8\xad", "?"},  // outside the code page
        {"--simulate=kv4470:name=", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto options = sim::ParseSimulationArguments({"prog", c.arg}, error);
        ASSERT_TRUE(options) << c.arg << ": " << error;
        sim::Simulation simulation(*options);
        ASSERT_EQ(simulation.converters().size(), 1u);
        EXPECT_EQ(simulation.converters()[0]->name(), c.held) << c.arg;
    }
}

// What the full-state reply of each model reports at its input code.
uint8_t InputCodeOf(sim::ConverterDevice& device) {
    // The model number, counted from 1, picks the command. Model 2 also needs the extended frame,
    // and its reply holds the input code one byte later, at 22 instead of 21.
    const uint8_t readAll[] = {0x50, 0x80, 0xA0};
    const uint8_t command = readAll[device.model() - 1];
    const CommandFrame frame = device.model() == 2 ? BuildExtCommandFrame(command, 0) : BuildCommandFrame(command, 0);
    const auto replies = device.onOutputReport(frame.bytes);
    // A silent device gives 0, the same value as a device whose input was set to 0.
    if (replies.empty()) return 0;
    return replies[0].bytes[device.model() == 2 ? 22 : 21];
}

// Every model sees a signal unless told otherwise: 1080p60 in its own codes.
TEST(SimulationOptions, InputIsASignalByDefaultAndCanBeChosen) {
    std::string error;
    const auto options =
        sim::ParseSimulationArguments({"prog", "--simulate=kv4470,kv6581,kv6580,kv4470:input=5,kv6580:input=0"}, error);
    ASSERT_TRUE(options) << error;
    sim::Simulation simulation(*options);
    const auto& c = simulation.converters();
    ASSERT_EQ(c.size(), 5u);
    // The first three devices name no input and show their model's default. The last two show that
    // a chosen code replaces it, 0 included.
    EXPECT_EQ(InputCodeOf(*c[0]), 31);
    EXPECT_EQ(InputCodeOf(*c[1]), 64);
    EXPECT_EQ(InputCodeOf(*c[2]), 18);
    EXPECT_EQ(InputCodeOf(*c[3]), 5);
    EXPECT_EQ(InputCodeOf(*c[4]), 0);
}

// signal=off: each model reports its own code for nothing at the input; the KV6581 at both
// of its inputs, whichever feeds the output.
TEST(SimulationOptions, SignalOffLeavesEveryInputWithoutAFormat) {
    std::string error;
    const auto options =
        sim::ParseSimulationArguments({"prog", "--simulate=kv4470:signal=off,kv6581:signal=off,kv6580:signal=off,"
                                               "kv4470:signal=on"},
                                      error);
    ASSERT_TRUE(options) << error;
    sim::Simulation simulation(*options);
    const auto& c = simulation.converters();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(InputCodeOf(*c[0]), 0);
    EXPECT_EQ(InputCodeOf(*c[1]), 255);
    EXPECT_EQ(InputCodeOf(*c[2]), 0);
    EXPECT_EQ(InputCodeOf(*c[3]), 31);
    // The AV input has nothing either.
    const auto avSource = c[1]->onOutputReport(BuildExtCommandFrame(0x82, 1).bytes);
    ASSERT_EQ(avSource.size(), 1u);
    EXPECT_EQ(avSource[0].bytes[22], 255);

    for (const char* arg : {"--simulate=kv4470:signal=off:input=31", "--simulate=kv6581:hdmi=60:signal=off",
                            "--simulate=kv4470:signal", "--simulate=kv4470:signal=none"})
        EXPECT_FALSE(sim::ParseSimulationArguments({"prog", arg}, error)) << arg;
}

// link=full: a report takes 10 ms to go out and its reply 1 ms to come back.
TEST(SimulationOptions, FullSpeedLinkTakesItsTime) {
    std::string error;
    // Two devices of the same model differ only in their link, so the option must apply to its own
    // device and not to the whole list.
    const auto options = sim::ParseSimulationArguments({"prog", "--simulate=kv4470:link=full,kv4470:link=instant"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->devices[0].link.writeStall, std::chrono::milliseconds(10));
    EXPECT_EQ(options->devices[0].link.replyDelay, std::chrono::milliseconds(1));
    EXPECT_EQ(options->devices[1].link.writeStall, std::chrono::milliseconds(0));

    sim::Simulation simulation(*options);
    const auto& c = simulation.converters();
    EXPECT_EQ(c[0]->writeStall(), std::chrono::milliseconds(10));
    EXPECT_EQ(c[1]->writeStall(), std::chrono::milliseconds(0));
    const CommandFrame frame = BuildCommandFrame(0x50, 0);
    // The device is called directly, so no time passes here. The reply merely carries the delay
    // that it is due after.
    const auto replies = c[0]->onOutputReport(frame.bytes);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].delay, std::chrono::milliseconds(1));
    // A fault's delay comes on top of the link's.
    sim::ConverterFaults late;
    // Replaces the faults while the device exists; the link's own delay must survive that, giving
    // 100 + 1 = 101 ms.
    late.replyDelay = std::chrono::milliseconds(100);
    c[0]->setFaults(late);
    EXPECT_EQ(c[0]->onOutputReport(frame.bytes)[0].delay, std::chrono::milliseconds(101));
}

// The link is the converter's, whatever side of it answers: its loader's replies, and its
// writes once the loader stands on the bus in its place, take the link's time; a boot device
// takes link= too.
TEST(SimulationOptions, FullSpeedLinkIsTheLoadersToo) {
    std::string error;
    const auto options = sim::ParseSimulationArguments({"prog", "--simulate=kv4470:link=full,boot:link=full,boot"}, error);
    ASSERT_TRUE(options) << error;
    sim::Simulation simulation(*options);
    const CommandFrame query = BuildCommandFrame(0x15, 0);
    const struct {
        std::shared_ptr<sim::BootloaderDevice> loader;
        std::chrono::milliseconds writeStall, replyDelay;
    } cases[] = {
        {simulation.converters().at(0)->loader(), std::chrono::milliseconds(10), std::chrono::milliseconds(1)},
        {simulation.bootloaders().at(0), std::chrono::milliseconds(10), std::chrono::milliseconds(1)},
        {simulation.bootloaders().at(1), std::chrono::milliseconds(0), std::chrono::milliseconds(0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.loader->writeStall(), c.writeStall);
        const auto replies = c.loader->onOutputReport(query.bytes);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].delay, c.replyDelay);
    }
}

// A silent converter answers nothing, its loader included; it still hears and does what it
// is told (the enter command restarts it into its loader, which is as silent).
TEST(SimulationOptions, SilentConverterAnswersNothingItsLoaderIncluded) {
    std::string error;
    const auto options =
        sim::ParseSimulationArguments({"prog", "--simulate=kv4470:silent:restart=10,boot:silent,kv6581"}, error);
    ASSERT_TRUE(options) << error;
    sim::Simulation simulation(*options);
    const auto silent = simulation.converters().at(0);
    const auto other = simulation.converters().at(1);
    for (const uint8_t command : {0x15, 0x46, 0x42, 0x02}) {
        const CommandFrame frame = BuildCommandFrame(command, 0);
        EXPECT_TRUE(silent->onOutputReport(frame.bytes).empty()) << int(command);
        EXPECT_TRUE(simulation.bootloaders().at(0)->onOutputReport(frame.bytes).empty()) << int(command);
    }
    for (int i = 0; i < 200 && silent->loader()->restarts() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(silent->loader()->restarts(), 1);
    EXPECT_TRUE(silent->loader()->onOutputReport(BuildCommandFrame(0x15, 0).bytes).empty());
    EXPECT_EQ(silent->loader()->framesRejected(), 0);

    // Made silent and talkative again while it runs, as the tests of the panels do.
    const CommandFrame query = BuildCommandFrame(0x15, 0);
    EXPECT_EQ(other->onOutputReport(query.bytes).size(), 1u);
    other->setFaults({.silent = true});
    EXPECT_TRUE(other->onOutputReport(query.bytes).empty());
    other->setFaults({});
    EXPECT_EQ(other->onOutputReport(query.bytes).size(), 1u);
}

TEST(SimulationOptions, HelpNamesEveryDeviceOption) {
    const std::string help = sim::SimulationHelp();
    for (const char* option : {"fw=", "input=", "signal=", "name=", "dip=", "link=", "silent", "late=", "badmagic", "stall=",
                               "unplug-after=", "denied", "restart=MS", "restart=never", "back-port=PORT",
                               "back-port=none"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

// The help is read on a terminal of 80 columns: no line of it may wrap there.
TEST(SimulationOptions, HelpFitsEightyColumns) {
    for (const std::string& help : {sim::SimulationHelp(), sim::LoaderSimulationHelp()}) {
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    }
}

// A model's converter takes the boot device's options for its IAP side, answers the
// version queries, and restarts into its loader in its own place on the bus.
TEST(SimulationOptions, ConverterRestartsIntoItsOwnLoader) {
    std::string error;
    // The two forms of badmagic go to different places: with a step it becomes a fault of the
    // loader, without one a fault of the converter itself.
    const auto options = sim::ParseSimulationArguments(
        {"prog", "--simulate=kv4470:fpga=15:as=2ee4:001a:restart=10:badmagic=42,kv6581:badmagic"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->devices[0].loader.fpgaVersion, 15);
    EXPECT_EQ(options->devices[0].loader.loaderVendorId, 0x2EE4);
    ASSERT_EQ(options->devices[0].loader.faults.size(), 1u);
    EXPECT_EQ(options->devices[0].loader.faults[0].kind, sim::BootFaultKind::WrongMagic);
    EXPECT_FALSE(options->devices[0].faults.wrongMagic);
    EXPECT_TRUE(options->devices[1].faults.wrongMagic);  // without a step: the converter's own fault
    EXPECT_TRUE(options->devices[1].loader.faults.empty());

    sim::Simulation simulation(*options);
    const auto converter = simulation.converters()[0];
    auto replies = converter->onOutputReport(BuildCommandFrame(0x46, 0).bytes);  // the FPGA version query
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].bytes[1], 15);

    // The command is acknowledged before the restart, so its reply can still be checked here.
    replies = converter->onOutputReport(BuildCommandFrame(0x02, 0).bytes);  // into the loader
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].bytes[2], 0x6C);
    // Both conditions must hold in the same enumeration: the converter's path is gone and an
    // interface with the loader's numbers from the as= option is there. A failed enumeration
    // counts as no loader.
    const auto loaderIsBack = [&] {
        bool converterGone = true, loaderThere = false;
        for (const auto& info : simulation.backend().enumerate().value_or(std::vector<platform::HidInterfaceInfo>{})) {
            converterGone = converterGone && info.path != converter->path();
            loaderThere = loaderThere || (info.vendorId == 0x2EE4 && info.productId == 0x001A);
        }
        return converterGone && loaderThere;
    };
    // The restart takes time and isn't finished when the reply returns, so this looks again every
    // 5 ms, up to 200 times or about a second, and stops as soon as the loader shows.
    for (int i = 0; i < 200 && !loaderIsBack(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(loaderIsBack());
    // The converter object outlives its interface on the bus, because the shared pointer above
    // still holds it.
    EXPECT_TRUE(converter->loader()->iapMode());
    EXPECT_EQ(converter->reportsRejected(), 0);
}

// After the MCU enter command a converter leaves the bus, and its loader comes back where its
// setup says: on its own USB port, on another (another converter's too), on one sysfs cannot
// say, or never.
TEST(SimulationOptions, LoaderComesBackWhereItsSetupSays) {
    const struct {
        const char* devices;
        std::optional<std::string> backOn;  // unset: never back
    } cases[] = {
        {"kv4470:restart=10", "1-1"},
        {"boot:port=1-1.3:restart=10", "1-1.3"},
        {"kv4470:restart=10:back-port=1-9", "1-9"},
        {"kv4470:restart=10:back-port=1-2,kv6581", "1-2"},  // where the other converter is
        {"boot:restart=10:back-port=1-1.4", "1-1.4"},
        {"kv4470:restart=10:back-port=none", ""},
        {"boot:restart=10:back-port=none", ""},
        {"kv4470:restart=never", std::nullopt},
        {"boot:restart=never", std::nullopt},
    };
    struct Run {
        std::unique_ptr<sim::Simulation> simulation;
        std::shared_ptr<platform::SimulatedDevice> device;  // what hears the enter command
        std::shared_ptr<sim::BootloaderDevice> loader;
        std::string path;  // where it was before
        size_t interfaces = 0;
    };
    std::vector<Run> runs;
    for (const auto& c : cases) {
        std::string error;
        const auto options = sim::ParseSimulationArguments({"prog", std::string("--simulate=") + c.devices}, error);
        ASSERT_TRUE(options) << c.devices << ": " << error;
        Run run{std::make_unique<sim::Simulation>(*options)};
        if (!run.simulation->converters().empty()) {
            run.device = run.simulation->converters()[0];
            run.loader = run.simulation->converters()[0]->loader();
            run.path = run.simulation->converters()[0]->path();
        } else {
            run.device = run.loader = run.simulation->bootloaders().at(0);
            run.path = run.loader->path();
        }
        run.interfaces = run.simulation->backend().enumerate()->size();
        const auto ack = run.device->onOutputReport(BuildCommandFrame(0x02, 0).bytes);
        ASSERT_EQ(ack.size(), 1u) << c.devices;
        EXPECT_EQ(ack[0].bytes[2], 0x6C) << c.devices << ": the enter command is acknowledged";
        runs.push_back(std::move(run));
    }
    const auto interfaces = [](const Run& run) {
        return run.simulation->backend().enumerate().value_or(std::vector<platform::HidInterfaceInfo>{});
    };
    const auto gone = [&](const Run& run) {
        const auto now = interfaces(run);
        return std::none_of(now.begin(), now.end(), [&](const auto& info) { return info.path == run.path; });
    };
    const auto settled = [&] {
        for (size_t i = 0; i < runs.size(); ++i)
            if (!gone(runs[i]) || (cases[i].backOn && runs[i].loader->restarts() == 0)) return false;
        return true;
    };
    for (int i = 0; i < 400 && !settled(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Long enough for one that left after the default 300 ms to be back, were it coming.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].devices);
        const Run& run = runs[i];
        EXPECT_TRUE(gone(run));
        const auto now = interfaces(run);
        if (!cases[i].backOn) {
            EXPECT_EQ(run.loader->restarts(), 0);
            EXPECT_EQ(now.size(), run.interfaces - 1);
            continue;
        }
        EXPECT_EQ(run.loader->restarts(), 1);
        EXPECT_EQ(now.size(), run.interfaces);
        const auto back = std::find_if(now.begin(), now.end(), [&](const auto& info) { return info.path == run.loader->path(); });
        ASSERT_NE(back, now.end());
        EXPECT_EQ(back->usbPort, *cases[i].backOn);
        EXPECT_TRUE(run.loader->iapMode());
    }
}

}  // namespace

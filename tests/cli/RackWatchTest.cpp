// korventa watch's events over a scripted rack: converters changed between two looks as a
// person at the rack or the bus would change them, and exactly the expected events, in order.

#include "cli/RackWatch.h"
#include "simulator/KV4470Device.h"
#include "simulator/KV6580Device.h"
#include "simulator/KV6581Device.h"
#include "simulator/Simulation.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Drives a RackWatch over simulated converters and compares the events of each look, in order, so
// a missing, extra or swapped event fails a test. Look() turns every event into one "kind | who:
// text" line and expects the listing itself to have succeeded. The watch remembers what it saw, so
// an expectation holds only after the looks before it: a step moved or dropped changes what later
// ones report. Between looks the tests alter the devices directly, through the simulation and not
// through the watch.
std::vector<std::string> Look(RackWatch& watch, bool read = true) {
    bool listed = false;
    std::vector<std::string> lines;
    for (const WatchEvent& e : watch.look(read, listed)) lines.push_back(e.kind + " | " + e.who + ": " + e.text);
    EXPECT_TRUE(listed);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(RackWatch, ScriptedRackGivesExactlyItsEvents) {
    sim::Simulation simulation;
    auto kv4470 = simulation.add<sim::KV4470Device>({.name = "Rack A"});
    auto kv6581 = simulation.add<sim::KV6581Device>();
    auto kv6580 = simulation.add<sim::KV6580Device>();
    ConverterAccess access(simulation.backend());
    // With no names and no settings files, all three converters are watched and no drift lines are
    // expected.
    RackWatch watch(access, {}, {});

    EXPECT_EQ(Look(watch), (Lines{
                               "added | 1 KV4470 /dev/hidraw0 \"Rack A\": added (Ver 1.2.4.4, SDI Input Status: 1080p60)",
                               "added | 2 KV6581 /dev/hidraw1: added (Ver 1.1.1.7, Input Source Format: 1080p60)",
                               "added | 3 KV6580 /dev/hidraw2: added (Ver 1.0.2.3, Input Status: 1080p60)",
                           }));
    // Nothing changed since the first look, so an unchanged rack has to give an empty list.
    EXPECT_EQ(Look(watch), Lines{});

    // The signal goes; someone changes a setting on the KV6581 from another computer.
    kv4470->setInputFormat(0);
    // Starting from the device's current settings keeps the other fields equal, so the event names
    // just the one key that differs.
    auto settings = kv6581->settings();
    settings.sdiAudioSource = 2;
    kv6581->setSettings(settings);
    EXPECT_EQ(Look(watch), (Lines{
                               "signal-lost | 1 KV4470 /dev/hidraw0 \"Rack A\": input signal lost (SDI Input Status: No Signal)",
                               "settings-changed | 2 KV6581 /dev/hidraw1: settings changed: sdi-audio-source Follow HDMI -> "
                               "Analog Audio Input",
                           }));

    // Silent: said once, however many looks it stays so.
    kv6580->setFaults({.silent = true});
    EXPECT_EQ(Look(watch), (Lines{"silent | 3 KV6580 /dev/hidraw2: silent (the converter does not answer)"}));
    EXPECT_EQ(Look(watch), Lines{});
    kv6580->setFaults({});
    kv4470->setInputFormat(19);
    // Events follow the rack's order, not the order of the changes: the KV6580 recovered first,
    // yet the KV4470's line comes first. A format after No Signal counts as signal-back, with no
    // input-changed beside it.
    EXPECT_EQ(Look(watch), (Lines{
                               "signal-back | 1 KV4470 /dev/hidraw0 \"Rack A\": input signal back (SDI Input Status: 1080i50)",
                               "answering | 3 KV6580 /dev/hidraw2: answering again",
                           }));
    kv4470->setInputFormat(31);
    kv4470->setFirmware(12, 45);
    // Format 19 to 31 has a signal on both sides, so this is input-changed (1080i50 -> 1080p60).
    // The firmware line precedes it although the firmware was set last; 12 and 45 read as Ver
    // 1.2.4.5.
    EXPECT_EQ(Look(watch), (Lines{
                               "firmware-changed | 1 KV4470 /dev/hidraw0 \"Rack A\": firmware changed: Ver 1.2.4.4 -> Ver 1.2.4.5",
                               "input-changed | 1 KV4470 /dev/hidraw0 \"Rack A\": input format changed: 1080i50 -> 1080p60",
                           }));

    // Unplugged: a scan alone tells (a removal notice), without an exchange.
    const int reportsBefore = kv4470->reportsReceived();
    kv6581->unplugNow();
    EXPECT_EQ(Look(watch, false), (Lines{"removed | 2 KV6581 /dev/hidraw1: removed"}));
    EXPECT_EQ(kv4470->reportsReceived(), reportsBefore);
    simulation.add<sim::KV6581Device>({.name = "New"});
    // The number in a line is the place in the present list, not an identity: with the KV6581 gone
    // the KV6580 moves up to 2 without an event, and the newcomer is 3 although its path is
    // hidraw3.
    EXPECT_EQ(Look(watch), (Lines{"added | 3 KV6581 /dev/hidraw3 \"New\": added (Ver 1.1.1.7, Input Source Format: 1080p60)"}));
    // One exchange per converter and look.
    EXPECT_EQ(kv4470->reportsReceived(), reportsBefore + 1);
}

// Another converter plugged in where one was, at the same path, before the watch looked again:
// the one that went is removed and the new one added, never taken for it.
TEST(RackWatch, AnotherConverterAtTheSamePathIsANewConverter) {
    sim::Simulation simulation;
    auto first = simulation.add<sim::KV6581Device>({.name = "Old"});
    ConverterAccess access(simulation.backend());
    RackWatch watch(access, {}, {});
    ASSERT_EQ(Look(watch).size(), 1u);
    const std::string path = first->path();
    // Swaps the device behind one path with no look in between, so the watch never sees the path
    // empty.
    const auto plugAt = [&](std::shared_ptr<sim::ConverterDevice> device, uint32_t instance) {
        simulation.backend().unplug(path);
        platform::HidInterfaceInfo info;
        info.path = path;
        info.vendorId = 0x0483;
        info.productId = 0x5750;
        info.versionNumber = device->model();
        // For the second swap the path, ids and model are the same as before; of the fields set
        // here only the interface path differs, through instance 100 against 101.
        info.interfacePath = sim::SimulatedHid::InterfacePath(0x0483, 0x5750, instance);
        simulation.backend().plug(info, device);
    };
    // Another model; then one of the same model, plugged in anew.
    plugAt(std::make_shared<sim::KV4470Device>(), 100);
    // The removed line still carries the name "Old", remembered from the earlier look. A device
    // made without the simulation's add() starts with no input here, so its added line is followed
    // by signal-lost, worded "no input signal" because none was seen before.
    EXPECT_EQ(Look(watch), (Lines{
                               "removed | 1 KV6581 /dev/hidraw0 \"Old\": removed",
                               "added | 1 KV4470 /dev/hidraw0: added (Ver 1.2.4.4, SDI Input Status: No Signal)",
                               "signal-lost | 1 KV4470 /dev/hidraw0: no input signal (SDI Input Status: No Signal)",
                           }));
    auto again = std::make_shared<sim::KV4470Device>();
    // Set before plugging in, so the new converter is first seen with a signal and no signal-lost
    // line follows.
    again->setInputFormat(31);
    plugAt(again, 101);
    EXPECT_EQ(Look(watch), (Lines{
                               "removed | 1 KV4470 /dev/hidraw0: removed",
                               "added | 1 KV4470 /dev/hidraw0: added (Ver 1.2.4.4, SDI Input Status: 1080p60)",
                           }));
}

TEST(RackWatch, DriftAgainstTheFileOfTheModelAndOnlyTheConvertersOfDev) {
    const std::string file = testing::TempDir() + "/watch-kv4470.ini";
    // These values match the simulated converter's starting settings except HDMI Output Type=1,
    // which leaves colour-space as the single difference.
    std::ofstream(file) << "[Page_Scale/Output]\nOutput Format=0\nHDMI Output Type=1\nCVBS Output Type=0\n"
                           "[Page_Audio]\nAudio De-Embedding=0\nAudio Embedding=0\n[Page_Overlays]\nInput Format=0\n"
                           "Output Format=0\nAES/EBU Embedding=0\nAES/EBU De-Embedding=0\nAnalog Embedding=0\n"
                           "Analog De-Embedding=0\nOverlays Enable=0\nVirtical Margin=0\nHoriznoal Margin=0\n"
                           "[Page_Func]\nConfiguration=0\n";
    std::string error;
    const auto files = ReadSettingsFiles({file}, error);
    ASSERT_TRUE(files) << error;
    sim::Simulation simulation;
    auto watched = simulation.add<sim::KV4470Device>({.name = "Rack A"});
    auto other = simulation.add<sim::KV4470Device>({.name = "Rack B"});
    ConverterAccess access(simulation.backend());
    // Rack B has the same model as the file, so only the name given here keeps it out of the
    // events.
    RackWatch watch(access, {"Rack A"}, *files);

    EXPECT_EQ(Look(watch), (Lines{
                               "added | 1 KV4470 /dev/hidraw0 \"Rack A\": added (Ver 1.2.4.4, SDI Input Status: 1080p60)",
                               "drift | 1 KV4470 /dev/hidraw0 \"Rack A\": settings differ from " + file +
                                   ": colour-space is RGB 4:4:4, the file has YUV 4:2:2",
                           }));
    auto settings = watched->settings();
    // Value 1 is what the file holds, so this one change gives two events: the setting changed,
    // and the drift ended.
    settings.colorSpace = 1;
    watched->setSettings(settings);
    // Would give a signal-lost line if Rack B were watched; its absence below shows the selection
    // also holds on later looks.
    other->setInputFormat(0);
    EXPECT_EQ(Look(watch), (Lines{
                               "settings-changed | 1 KV4470 /dev/hidraw0 \"Rack A\": settings changed: colour-space RGB "
                               "4:4:4 -> YUV 4:2:2",
                               "no-drift | 1 KV4470 /dev/hidraw0 \"Rack A\": settings match " + file + " again",
                           }));
}

}  // namespace

/*
 * Calls the option parser directly, without starting the program. ParseFlashlaneOptions() returns
 * the options, or nothing with the reason in its error argument, and the tests look at both
 * outcomes. They cover which word becomes the package, which words are too many, and how a device
 * list becomes simulated devices. The help request and the help text are separate functions,
 * tested last.
 */
#include "upgrade/app/FlashlaneOptions.h"

#include <gtest/gtest.h>

namespace {

// --sim-log, --trace and --replay take the next word as their value unless it is joined with '='.
// In "--simulate --sim-log log.txt fw.fpk" the word log.txt is therefore used up and fw.fpk is the
// first one left. --simulate does not take the next word, as its devices follow '='.
TEST(FlashlaneOptionsTest, PackageIsTheFirstArgumentThatIsNoOption) {
    const struct {
        std::vector<std::string> arguments;
        std::string package;
    } cases[] = {
        {{}, ""},
        {{"/tmp/fw.fpk"}, "/tmp/fw.fpk"},
        {{"--simulate", "--sim-log", "log.txt", "fw.fpk"}, "fw.fpk"},  // the log's file name is no package
        {{"--simulate", "--sim-log=log.txt", "fw.fpk"}, "fw.fpk"},
        {{"--trace", "log.txt", "fw.fpk"}, "fw.fpk"},  // nor the trace's
        {{"--replay", "capture.txt", "fw.fpk"}, "fw.fpk"},  // nor the capture's
        {{"-RegServer", "x"}, "x"},  // a switch that is not last is passed over
    };
    for (const auto& c : cases) {
        std::string error;
        const auto options = ParseFlashlaneOptions(c.arguments, error);
        // Stops the test before the next line dereferences an empty result, and shows the parser's
        // reason.
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->packagePath, c.package);
    }
}

// One package at most, and none beside --help or --version: the word that is too many is named.
TEST(FlashlaneOptionsTest, StrayWordsAreRefused) {
    // The first free word is kept as the package, so the second is the one named. Beside --help or
    // --version even the first is too many, whether it stands before or after the option.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--simulate", "a.fpk", "b.fpk"}, "unexpected argument 'b.fpk'"},
        {{"stray1", "stray2"}, "unexpected argument 'stray2'"},
        {{"--version", "extra"}, "unexpected argument 'extra'"},
        {{"extra", "--help"}, "unexpected argument 'extra'"},
        {{"-RegServer", "a.fpk", "b.fpk"}, "unexpected argument 'b.fpk'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseFlashlaneOptions(c.arguments, error)) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(error, c.error);
    }
}

// A bare --simulate still yields a list of one device, not an empty list. With names given, each
// entry between commas becomes a device in the order written, so for "boot,boot:iap" index 1 is
// the one in IAP mode.
TEST(FlashlaneOptionsTest, SimulateWithoutDevicesIsOneBootConverter) {
    std::string error;
    auto options = ParseFlashlaneOptions({"--simulate"}, error);
    ASSERT_TRUE(options);
    ASSERT_EQ(options->simulation.devices.size(), 1u);
    EXPECT_FALSE(options->simulation.devices[0].iapMode);

    options = ParseFlashlaneOptions({"--simulate=boot,boot:iap"}, error);
    ASSERT_TRUE(options);
    ASSERT_EQ(options->simulation.devices.size(), 2u);
    EXPECT_TRUE(options->simulation.devices[1].iapMode);

    // Flashlane's simulation holds no converter models: only the upgrade protocol's device.
    EXPECT_FALSE(ParseFlashlaneOptions({"--simulate=kv6580,boot:iap"}, error));
    EXPECT_NE(error.find("boot"), std::string::npos) << error;

    // Without the option the simulation must stay off, so that a plain start does not run on
    // simulated devices.
    options = ParseFlashlaneOptions({}, error);
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->simulation.enabled);

    EXPECT_FALSE(ParseFlashlaneOptions({"--simulate=toaster"}, error));
    EXPECT_FALSE(error.empty());
}

// The option must match as a whole word: "--helpful" begins with "--help" but is no request for
// help. It counts at any position, as the first case has it after --simulate.
TEST(FlashlaneOptionsTest, HelpNamesTheSwitchesAndTheSimulatorOptions) {
    EXPECT_TRUE(WantsHelp({"--simulate", "--help"}));
    EXPECT_TRUE(WantsHelp({"-h"}));
    EXPECT_FALSE(WantsHelp({"--helpful"}));
    const std::string help = FlashlaneHelp();
    for (const char* text : {"RegServer", "UnregServer", "--simulate", "--sim-log", "boot"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
}

}  // namespace

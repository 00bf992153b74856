#include "simulator/Simulation.h"

#include <gtest/gtest.h>

namespace {

TEST(SimulationOptions, DeviceListAndOptions) {
    std::string error;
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

    const auto plain = sim::ParseSimulationArguments({"prog"}, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->enabled);
}

TEST(SimulationOptions, MalformedArgumentsAreRefused) {
    for (const char* arg : {"--simulate=kv9999", "--simulate=kv4470:fw=300.1", "--simulate=kv4470:fw=12",
                            "--simulate=kv6580:dip=maybe", "--simulate=kv6580:late=soon", "--simulate=kv6580:color=red",
                            "--sim-log"}) {
        std::string error;
        EXPECT_FALSE(sim::ParseSimulationArguments({"prog", arg}, error)) << arg;
        EXPECT_FALSE(error.empty()) << arg;
    }
}

TEST(SimulationOptions, DefaultSetHasOneOfEachModelAmongForeignInterfaces) {
    sim::SimulationOptions options;
    options.enabled = true;
    sim::Simulation simulation(options);
    ASSERT_EQ(simulation.converters().size(), 3u);
    EXPECT_EQ(simulation.backend().enumerate()->size(), 6u);
}

}  // namespace

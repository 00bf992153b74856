#include "upgrade/app/ServerSwitch.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerSwitchTest, TokenRunsToTheEndOfTheLine) {
    const struct {
        const char* line;
        ServerSwitch expected;
    } cases[] = {
        {"/RegServer", ServerSwitch::Register},
        {"-RegServer", ServerSwitch::Register},
        {"/regserver", ServerSwitch::Register},
        {"-REGSERVER", ServerSwitch::Register},
        {"/UnregServer", ServerSwitch::Unregister},
        {"-unregserver", ServerSwitch::Unregister},
        // Only the last thing on the line counts; text before it does not stop it.
        {"--simulate /RegServer", ServerSwitch::Register},
        {"package.fpk -UnregServer", ServerSwitch::Unregister},
        {"--RegServer", ServerSwitch::Register},
        // Anything after the token makes it another token.
        {"/RegServer --simulate", ServerSwitch::None},
        {"-RegServer ", ServerSwitch::None},
        {"/RegServerX", ServerSwitch::None},
        {"/Reg Server", ServerSwitch::None},
        // Without "-" or "/" it is no switch.
        {"RegServer", ServerSwitch::None},
        {"", ServerSwitch::None},
        {"/", ServerSwitch::None},
        {"-Register", ServerSwitch::None},
        // A path's last component is a token too.
        {"/tmp/RegServer", ServerSwitch::Register},
    };
    for (const auto& c : cases) EXPECT_EQ(FindServerSwitch(c.line), c.expected) << "command line: \"" << c.line << '"';
}

TEST(JoinCommandLineTest, ArgumentsAreJoinedBySingleSpaces) {
    EXPECT_EQ(JoinCommandLine({}), "");
    EXPECT_EQ(JoinCommandLine({"-RegServer"}), "-RegServer");
    EXPECT_EQ(JoinCommandLine({"a b", "/RegServer"}), "a b /RegServer");
    // An empty last argument leaves a trailing space, which spoils the switch.
    EXPECT_EQ(FindServerSwitch(JoinCommandLine({"-RegServer", ""})), ServerSwitch::None);
}

}  // namespace

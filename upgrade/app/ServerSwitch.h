#pragma once
// The registration switches of the command line. A switch token starts after each "-" or
// "/" and runs to the end of the line; it counts when it equals "RegServer" or
// "UnregServer" without regard to letter case. So a switch acts only as the last thing on
// the line, and the first matching token wins.

#include <string>
#include <vector>

enum class ServerSwitch { None, Register, Unregister };

// `commandLine` is the text after the program name.
ServerSwitch FindServerSwitch(const std::string& commandLine);
// Whether one argument is a registration switch ("-RegServer", "/unregserver", ...): one
// that is not last on the line is passed over.
bool IsServerSwitchWord(const std::string& argument);
// The arguments after the program name, joined by single spaces into one line.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

/*
 * Recognises the registration switches in a joined command line or in a single argument, ignoring
 * letter case.
 */
#include "upgrade/app/ServerSwitch.h"

#include <string_view>

namespace {
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds A to Z by hand, so the locale has no say in what matches.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}
}  // namespace

ServerSwitch FindServerSwitch(const std::string& commandLine) {
    const std::string_view line(commandLine);
    // Each mark is tried with everything after it. In "-x -RegServer" the token "x -RegServer"
    // fails and the later "RegServer" matches; in "-RegServer file" none does.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '-' && line[i] != '/') continue;
        const std::string_view token = line.substr(i + 1);
        if (EqualIgnoringCase(token, "UnregServer")) return ServerSwitch::Unregister;
        if (EqualIgnoringCase(token, "RegServer")) return ServerSwitch::Register;
    }
    return ServerSwitch::None;
}

bool IsServerSwitchWord(const std::string& argument) {
    if (argument.empty() || (argument[0] != '-' && argument[0] != '/')) return false;
    const std::string_view token = std::string_view(argument).substr(1);
    return EqualIgnoringCase(token, "RegServer") || EqualIgnoringCase(token, "UnregServer");
}

// No quotes are added, so an argument containing spaces blends into the line.
std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line += ' ';
        line += arguments[i];
    }
    return line;
}

/*
 * Finds the function for the command's name and runs it on a new session. Most commands leave
 * their result in the session, whose end() writes it out and gives the exit status.
 */
#include "cli/Commands.h"

#include <map>
#include <string>

int RunCommand(ConverterAccess& access, const Options& options) {
    static const std::map<std::string, void (*)(Session&)> commands = {
        {"list", RunList}, {"status", RunStatus}, {"get", RunGet},   {"keys", RunKeys},
        {"set", RunSet},   {"name", RunName},     {"custom", RunCustom}, {"defaults", RunDefaults},
        {"save", RunSave}, {"load", RunLoad},     {"check", RunCheck},
        {"versions", RunVersions}, {"upgrade", RunUpgrade}, {"inspect", RunInspect},
    };
    static const std::map<std::string, int (*)(Session&)> ownStatus = {{"monitor", RunMonitor}, {"metrics", RunMetrics}, {"watch", RunWatch}};
    Session session(access, options);
    // These commands return the exit status themselves, so end() is not called here and writes no
    // JSON document for them.
    if (const auto own = ownStatus.find(options.command); own != ownStatus.end()) return own->second(session);
    const auto command = commands.find(options.command);
    if (command != commands.end()) command->second(session);
    return session.end();
}

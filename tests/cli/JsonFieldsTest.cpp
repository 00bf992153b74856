// The JSON fields the man page documents for each command, held against what the command
// writes: every field named in the command's entry of "JSON OUTPUT" is there.

#include "tests/cli/RunKorventa.h"

#include <nlohmann/json.hpp>

#include <regex>
#include <set>

using nlohmann::json;

namespace {

// The *field* names of the man page's entry for `command` ("- *get*: ..." up to the next
// entry), and those of every converter object.
std::set<std::string> DocumentedFields(const std::string& command) {
    const std::string page = ReadWhole(MAN_PAGE);
    const size_t section = page.find("# JSON OUTPUT");
    const size_t common = page.find("Every object has", section);
    std::string text = page.substr(common, page.find('\n', page.find("\n", common) + 1) - common);
    const size_t entry = page.find("- *" + command + "*", section);
    if (entry == std::string::npos) return {};
    const size_t next = page.find("\n\t- *", entry + 1);
    text += page.substr(entry, next - entry);
    std::set<std::string> fields;
    const std::regex field(R"(\*([a-z][a-z-]*)\*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), field); it != std::sregex_iterator(); ++it)
        fields.insert((*it)[1]);
    // The names of commands in the entry ("as for *set*"; "name" and "status" are fields too),
    // and "error", there only when the status is not 0.
    for (const char* word : {"list", "get", "set", "load", "defaults", "save", "check", "versions", "upgrade", "error"})
        fields.erase(word);
    return fields;
}

void CollectKeys(const json& value, std::set<std::string>& keys) {
    if (value.is_object())
        for (const auto& [name, inner] : value.items()) {
            keys.insert(name);
            CollectKeys(inner, keys);
        }
    if (value.is_array())
        for (const json& inner : value) CollectKeys(inner, keys);
}

TEST(KorventaJsonFields, EveryDocumentedFieldIsWritten) {
    const std::string dir = testing::TempDir() + "/korventa-fields-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/rack.ini";
    ASSERT_EQ(RunKorventa({"--simulate=kv4470", "save", file}).status, 0);
    std::string text = ReadWhole(file);
    text.replace(text.find("HDMI Output Type=0"), 18, "HDMI Output Type=2");
    const std::string changed = dir + "/changed.ini";
    std::ofstream(changed, std::ios::binary) << text;

    const struct {
        std::string command;
        std::vector<std::string> args;
        std::set<std::string> conditional;  // said to be there only in some cases
    } cases[] = {
        {"list", {"--simulate=kv4470,kv6580:dip=off", "list"}, {"pc-control"}},
        {"status", {"--simulate=kv6580", "status"}, {}},
        {"get", {"--simulate=kv4470", "get"}, {}},
        {"set", {"--simulate=kv4470", "set", "overlays=OFF"}, {"pc-control"}},
        {"load", {"--simulate=kv4470", "load", file}, {"pc-control", "settings"}},
        {"defaults", {"--simulate=kv4470", "defaults"}, {"pc-control", "settings", "file"}},
        {"name", {"--simulate=kv4470", "name", "Rack"}, {}},
        {"save", {"--simulate=kv4470", "save", file}, {"differs", "key", "device", "row", "text"}},
        {"check", {"--simulate=kv4470", "check", changed}, {}},
        {"versions", {"--simulate=kv4470", "versions"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        std::set<std::string> fields = DocumentedFields(c.command);
        ASSERT_GT(fields.size(), 4u);
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        const KorventaRun run = RunKorventa(args);
        ASSERT_TRUE(json::accept(run.out)) << run.out;
        const json doc = json::parse(run.out);
        ASSERT_FALSE(doc["converters"].empty());
        for (const json& entry : doc["converters"]) {
            std::set<std::string> keys;
            CollectKeys(entry, keys);
            for (const std::string& field : fields)
                if (!c.conditional.count(field)) {
                    EXPECT_TRUE(keys.count(field)) << field << " in " << entry.dump();
                }
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

// The README's korventa examples, run as they stand: each "$ korventa ..." line in a shell,
// in an empty directory, its standard output compared with the lines under it, its exit
// status with the "# exit status N" note (0 without one).

#include "tests/cli/RunKorventa.h"
#include "tests/support/TemporaryCurrentDirectory.h"

#include <regex>

namespace {

struct Example {
    std::string command;
    std::string output;
    int status = 0;
};

std::vector<Example> ReadmeExamples() {
    std::istringstream lines(ReadWhole(README_FILE));
    std::vector<Example> examples;
    bool inSection = false;
    const std::regex note(R"(\s+# exit status (\d+)$)");
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line.find("korventa") != std::string::npos;
        if (!inSection) continue;
        if (line.rfind("    $ korventa ", 0) == 0) {
            Example example;
            example.command = line.substr(6);
            std::smatch match;
            if (std::regex_search(example.command, match, note)) {
                example.status = std::stoi(match[1]);
                example.command = example.command.substr(0, static_cast<size_t>(match.position(0)));
            }
            examples.push_back(example);
        } else if (line.rfind("    ", 0) == 0 && !examples.empty()) {
            examples.back().output += line.substr(4) + "\n";
        } else if (!examples.empty() && !line.empty()) {
            examples.back().output += "\x01";  // prose after the block: no more output lines
        }
    }
    for (Example& e : examples) e.output = e.output.substr(0, e.output.find('\x01'));
    return examples;
}

TEST(KorventaReadme, ExamplesRunAndPrintWhatTheReadmeShows) {
    TemporaryCurrentDirectory cwd;
    const auto examples = ReadmeExamples();
    ASSERT_GE(examples.size(), 5u);
    for (const Example& e : examples) {
        SCOPED_TRACE(e.command);
        const std::string command = ShellQuoted(KORVENTA_PROGRAM) + e.command.substr(std::string("korventa").size()) +
                                    " >out.txt 2>err.txt";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, e.status) << ReadWhole("err.txt");
        EXPECT_EQ(ReadWhole("out.txt"), e.output);
    }
}

}  // namespace

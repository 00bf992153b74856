// The terminal's board of several upgrades: what a terminal of a given width shows after every
// redraw (a small terminal model: carriage return, new line, cursor up, erase to the end of the
// line and of the screen, and the wrap at the right edge), on its own and from korventa in a
// pseudo-terminal.

#include "cli/UpgradeBoard.h"
#include "tests/support/FpkWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What a terminal `columns` wide shows of the bytes written to it.
class Screen {
public:
    explicit Screen(int columns) : columns_(columns) {}

    void feed(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c == '\r') {
                col_ = 0;
            } else if (c == '\n') {
                ++row_;
                col_ = 0;
            } else if (c == '\033' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                size_t j = i + 2;
                int n = 0;
                while (j < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[j]))) n = n * 10 + (bytes[j++] - '0');
                const char op = j < bytes.size() ? bytes[j] : '?';
                if (op == 'A') row_ = std::max(0, row_ - std::max(1, n));
                if (op == 'K') line().erase(std::min(line().size(), static_cast<size_t>(col_)));
                if (op == 'J') {
                    line().erase(std::min(line().size(), static_cast<size_t>(col_)));
                    lines_.resize(static_cast<size_t>(row_) + 1);
                }
                i = j;
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                if (col_ == columns_) {  // the edge: the character goes on the next row
                    wrapped_ = true;
                    ++row_;
                    col_ = 0;
                }
                std::string& text = line();
                if (text.size() < static_cast<size_t>(col_) + 1) text.resize(static_cast<size_t>(col_) + 1, ' ');
                text[static_cast<size_t>(col_++)] = c;
            }
        }
    }

    // The rows with text, trailing blanks left out.
    std::vector<std::string> rows() const {
        std::vector<std::string> shown;
        for (std::string text : lines_) {
            text.erase(text.find_last_not_of(' ') + 1);
            shown.push_back(text);
        }
        while (!shown.empty() && shown.back().empty()) shown.pop_back();
        return shown;
    }
    bool wrapped() const { return wrapped_; }

private:
    std::string& line() {
        if (lines_.size() <= static_cast<size_t>(row_)) lines_.resize(static_cast<size_t>(row_) + 1);
        return lines_[static_cast<size_t>(row_)];
    }

    int columns_;
    int row_ = 0, col_ = 0;
    bool wrapped_ = false;
    std::vector<std::string> lines_;
};

std::string Captured(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string bytes;
    for (int c; (c = std::fgetc(file)) != EOF;) bytes += static_cast<char>(c);
    return bytes;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Every line of the board is narrower than the terminal; the bar shrinks and goes, and then the
// rates, before anything else of a row is cut.
TEST(UpgradeBoard, LinesFitTheTerminalAndKeepStepPercentageAndTimeLeft) {
    using Row = UpgradeBoard::Row;
    std::vector<Row> rows(3);
    rows[0] = {"1 KV4470 /dev/hidraw3", UpgradeBoard::RowState::Writing, 0.5, "FPGA 2/2 data", 21100, 1.4, ""};
    rows[1] = {"12 KV6581 /dev/hidraw14", UpgradeBoard::RowState::Writing, 0.0, "switched to its loader", 0, 0, ""};
    rows[2] = {"3 KV6580 /dev/hidraw5", UpgradeBoard::RowState::Failed, 0, "", 0, 0,
               "failed at step 0x0041: the converter did not answer"};
    const struct {
        int columns;
        bool bar, rate;
    } cases[] = {{132, true, true}, {80, true, true}, {72, false, true}, {60, false, false}, {40, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        const auto lines = UpgradeBoard::Lines(rows, c.columns);
        ASSERT_EQ(lines.size(), 4u);
        for (const std::string& line : lines) EXPECT_LT(line.size(), static_cast<size_t>(c.columns)) << line;
        EXPECT_TRUE(lines[0].starts_with("1 KV4470 /dev/hidraw3    ")) << "labels padded to one width: " << lines[0];
        EXPECT_EQ(Has(lines[0], "[####"), c.bar) << lines[0];
        EXPECT_EQ(Has(lines[1], "[   "), c.bar) << "one bar width for every row: " << lines[1];
        EXPECT_EQ(Has(lines[0], "20.6 KiB/s"), c.rate) << lines[0];
        if (c.columns >= 60) {
            EXPECT_TRUE(lines[0].ends_with(c.rate ? " 50%  FPGA 2/2 data  20.6 KiB/s  0:01 left"
                                                  : " 50%  FPGA 2/2 data  0:01 left")) << lines[0];
            EXPECT_EQ(lines[3], c.columns > 64 ? "3 converters: 0 done, 1 failed, 2 writing  20.6 KiB/s  0:01 left"
                                               : "3 converters: 0 done, 1 failed, 2 writing  0:01 left");
        }
    }
}

// Redraws in place leave nothing behind at any width, also with a message shown above the board
// while it runs (Ctrl-C's explanation).
TEST(UpgradeBoard, RedrawsInPlaceWithAMessageAbove) {
    for (const int columns : {40, 80}) {
        SCOPED_TRACE(columns);
        ::setenv("COLUMNS", std::to_string(columns).c_str(), 1);
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        {
            UpgradeBoard board(out, {"1 KV4470 /dev/hidraw3", "2 KV4470 /dev/hidraw4"});
            board.say(0, "reading its firmware version");
            for (int i = 0; i <= 10; ++i) board.update(0, i / 10.0, "FPGA 1/1 data", 30000, 10 - i, true);
            board.update(1, 0.2, "MCU 1/1 switched to its loader", 0, 0, true);
            board.printAbove("korventa: press again");
            board.end(0, "done: Upgrade success, please restart device", UpgradeBoard::RowState::Done);
            board.end(1, "failed at step 0x0013: the converter went away", UpgradeBoard::RowState::Failed);
            board.finish();
        }
        Screen screen(columns);
        screen.feed(Captured(out));
        std::fclose(out);
        EXPECT_FALSE(screen.wrapped());
        const std::vector<std::string> expected = {
            "korventa: press again",
            std::string("1 KV4470 /dev/hidraw3  done: Upgrade success, please restart device").substr(0, columns - 1),
            std::string("2 KV4470 /dev/hidraw4  failed at step 0x0013: the converter went away").substr(0, columns - 1),
            "2 converters: 1 done, 1 failed"};
        EXPECT_EQ(screen.rows(), expected);
    }
    ::unsetenv("COLUMNS");
}

// korventa on a terminal 60 columns wide upgrading three converters: the last picture is the
// three rows with their outcome and the summary, and no redraw ever reached the edge.
TEST(UpgradeBoard, KorventaOnANarrowTerminal) {
    const std::string package = fpk::Write(fpk::TempPath("board.fpk"),
                                           {.images = {{"Mcu_app", 2, {}, 0, fpk::Pattern(6000, 1)},
                                                       {"Fpga_app", 1, {}, 0, fpk::Pattern(12000, 2)}}});
    int master = -1;
    winsize size{};
    size.ws_col = 60;
    size.ws_row = 24;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl(KORVENTA_PROGRAM, "korventa", "--simulate=kv4470:link=full,kv4470:link=full,kv4470:link=full",
                "upgrade", "--all", package.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << bytes;

    // From the board's first picture on (the heading before it may wrap as any line does).
    const size_t board = bytes.find("\r1 KV4470");
    ASSERT_NE(board, std::string::npos) << bytes;
    EXPECT_TRUE(Has(bytes.substr(board), "\033[4A")) << "the board is redrawn in place";
    Screen screen(60);
    screen.feed(bytes.substr(board));
    EXPECT_FALSE(screen.wrapped()) << bytes;
    const std::vector<std::string> expected = {
        "1 KV4470 /dev/hidraw3  done: Upgrade success, please restar",
        "2 KV4470 /dev/hidraw4  done: Upgrade success, please restar",
        "3 KV4470 /dev/hidraw5  done: Upgrade success, please restar",
        "3 converters: 3 done", "Upgraded 3 of 3 converters."};
    EXPECT_EQ(screen.rows(), expected) << bytes;
}

#pragma once
// The terminal's picture of several upgrades at once: one line per converter, each redrawn in
// place and never as wide as the terminal (a line that wraps would leave its first row behind
// at the next redraw), and a summary line below them. Every converter's upgrade updates its
// own row from its own thread; the board redraws at most ten times a second, and at once for
// a change of step. A message for the terminal while the board is up goes above it
// (printAbove), so the board is drawn again below the message rather than over it.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

class UpgradeBoard {
public:
    enum class RowState { Waiting, Writing, Done, Failed, Stopped };

    struct Row {
        std::string label;  // the converter: "2 KV4470 /dev/hidraw3"
        RowState state = RowState::Waiting;
        // While writing: the share of the package written, the step ("FPGA 1/2 data"), the rate
        // and the time left (none while the rate is not known yet).
        double fraction = 0;
        std::string step;
        double bytesPerSecond = 0;
        double secondsLeft = 0;
        std::string text;  // otherwise: "waiting", "starting", or how it ended
    };

    // A row for each of `labels`, in their order, on the terminal `out`.
    UpgradeBoard(std::FILE* out, const std::vector<std::string>& labels);

    // Row `row` is writing. Redrawn at once when `force`, otherwise within 100 ms.
    void update(size_t row, double fraction, const std::string& step, double bytesPerSecond, double secondsLeft,
                bool force);
    // Row `row` says `text` (before its writing begins).
    void say(size_t row, const std::string& text);
    // The row's last words: how its upgrade ended (Done, Failed or Stopped).
    void end(size_t row, const std::string& text, RowState state);
    // A message of its own lines above the board (Ctrl-C's explanation).
    void printAbove(const std::string& text);
    // The last picture, with the cursor left below it.
    void finish();

    // Whether a board of `rows` converters fits the terminal `out` (its summary too, and a
    // line for the cursor); otherwise the upgrades are shown one line per event.
    static bool Fits(std::FILE* out, size_t rows);
    // The width of the terminal `out` writes to: TIOCGWINSZ, else $COLUMNS, else 80.
    static int Columns(std::FILE* out);

    // The lines of the board, each cut to fewer than `columns` characters: the rows, their
    // labels padded to one width, and the summary. A writing row's bar is as wide as the
    // terminal leaves room for beside its percentage, step, rate and time left, and goes
    // when there is no room.
    static std::vector<std::string> Lines(const std::vector<Row>& rows, int columns);

private:
    void drawLocked();

    std::FILE* out_;
    std::mutex mutex_;
    std::vector<Row> rows_;
    size_t drawnLines_ = 0;  // the lines of the picture on the terminal now
    std::chrono::steady_clock::time_point drawn_{};
    bool finished_ = false;
};

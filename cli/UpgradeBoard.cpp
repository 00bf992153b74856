#include "cli/UpgradeBoard.h"

#include "cli/ProgressFigures.h"

#include <algorithm>
#include <cstdlib>
#include <sys/ioctl.h>

namespace {

using Clock = std::chrono::steady_clock;

// The characters of a UTF-8 text (its bytes that begin one).
size_t Characters(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// `text` cut to at most `characters` characters, never inside one.
std::string Cut(const std::string& text, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen++ == characters) return text.substr(0, i);
    }
    return text;
}

std::string Summary(const std::vector<UpgradeBoard::Row>& rows) {
    size_t done = 0, failed = 0, writing = 0, waiting = 0;
    double rate = 0, left = 0;
    for (const UpgradeBoard::Row& row : rows) {
        switch (row.state) {
        case UpgradeBoard::RowState::Done: ++done; break;
        case UpgradeBoard::RowState::Failed: ++failed; break;
        case UpgradeBoard::RowState::Waiting: ++waiting; break;
        case UpgradeBoard::RowState::Writing:
            ++writing;
            rate += row.bytesPerSecond;
            left = std::max(left, row.secondsLeft);
            break;
        }
    }
    std::string text = std::to_string(rows.size()) + " converters: " + std::to_string(done) + " done";
    if (failed) text += ", " + std::to_string(failed) + " failed";
    if (writing) text += ", " + std::to_string(writing) + " writing";
    if (waiting) text += ", " + std::to_string(waiting) + " waiting";
    if (rate > 0) text += "  " + RateText(rate) + "  " + DurationText(left) + " left";
    return text;
}

int TerminalRows(std::FILE* out) {
    winsize size{};
    if (::ioctl(::fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
    if (const char* lines = std::getenv("LINES"); lines && std::atoi(lines) > 0) return std::atoi(lines);
    return 24;
}

}  // namespace

UpgradeBoard::UpgradeBoard(std::FILE* out, const std::vector<std::string>& labels) : out_(out) {
    for (const std::string& label : labels) rows_.push_back({label, "waiting", RowState::Waiting, 0, 0});
}

int UpgradeBoard::Columns(std::FILE* out) {
    winsize size{};
    if (::ioctl(::fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (const char* columns = std::getenv("COLUMNS"); columns && std::atoi(columns) > 0) return std::atoi(columns);
    return 80;
}

bool UpgradeBoard::Fits(std::FILE* out, size_t rows) { return rows + 2 <= static_cast<size_t>(TerminalRows(out)); }

std::vector<std::string> UpgradeBoard::Lines(const std::vector<Row>& rows, int columns) {
    size_t labelWidth = 0;
    for (const Row& row : rows) labelWidth = std::max(labelWidth, Characters(row.label));
    // Fewer characters than the terminal has columns: a line as wide as the terminal leaves
    // the cursor past its edge, and some terminals wrap it there.
    const size_t width = columns > 1 ? static_cast<size_t>(columns - 1) : 1;
    std::vector<std::string> lines;
    for (const Row& row : rows) {
        const std::string label = row.label + std::string(labelWidth - Characters(row.label), ' ');
        lines.push_back(Cut(label + "  " + row.text, width));
    }
    lines.push_back(Cut(Summary(rows), width));
    return lines;
}

void UpgradeBoard::update(size_t row, const std::string& text, RowState state, double bytesPerSecond,
                          double secondsLeft, bool force) {
    std::lock_guard lock(mutex_);
    if (row >= rows_.size() || finished_) return;
    Row& r = rows_[row];
    if (r.state == RowState::Done || r.state == RowState::Failed) return;
    r.text = text;
    r.state = state;
    r.bytesPerSecond = bytesPerSecond;
    r.secondsLeft = secondsLeft;
    if (force || Clock::now() - drawn_ >= std::chrono::milliseconds(100)) drawLocked();
}

void UpgradeBoard::end(size_t row, const std::string& text, bool done) {
    std::lock_guard lock(mutex_);
    if (row >= rows_.size() || finished_) return;
    rows_[row] = {rows_[row].label, text, done ? RowState::Done : RowState::Failed, 0, 0};
    drawLocked();
}

void UpgradeBoard::printAbove(const std::string& text) {
    std::lock_guard lock(mutex_);
    // Over the picture, from its first line: the message, then the picture anew below it.
    if (drawnLines_ > 0) std::fprintf(out_, "\033[%zuA\r\033[J", drawnLines_);
    std::fprintf(out_, "%s\n", text.c_str());
    drawnLines_ = 0;
    if (finished_)
        std::fflush(out_);
    else
        drawLocked();
}

void UpgradeBoard::finish() {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    drawLocked();
    finished_ = true;
}

void UpgradeBoard::drawLocked() {
    drawn_ = Clock::now();
    std::string picture;
    if (drawnLines_ > 0) picture += "\033[" + std::to_string(drawnLines_) + "A";
    const std::vector<std::string> lines = Lines(rows_, Columns(out_));
    for (const std::string& line : lines) picture += "\r" + line + "\033[K\n";
    std::fputs(picture.c_str(), out_);
    std::fflush(out_);
    drawnLines_ = lines.size();
}

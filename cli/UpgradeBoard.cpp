/*
 * Draws the rows of several upgrades and a summary over the previous picture. Calls that change a
 * row take the mutex, store the new values and redraw through drawLocked, which moves the cursor
 * up by `drawnLines_` and writes what Lines lays out. That count holds only while other output
 * goes through printAbove. After finish, the rows no longer change.
 */
#include "cli/UpgradeBoard.h"

#include "cli/ProgressFigures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/ioctl.h>

namespace {

using Clock = std::chrono::steady_clock;

// The characters of a UTF-8 text (its bytes that begin one).
size_t Characters(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so "é", two bytes long,
    // counts as one.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// `text` cut to at most `characters` characters, never inside one.
std::string Cut(const std::string& text, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // The cut falls where the first surplus character begins: "héllo" cut to 2 stops at byte
        // 3, before the first "l", and gives "hé".
        if (seen++ == characters) return text.substr(0, i);
    }
    return text;
}

std::string Summary(const std::vector<UpgradeBoard::Row>& rows, bool withRate) {
    size_t done = 0, failed = 0, stopped = 0, writing = 0, waiting = 0;
    double rate = 0, left = 0;
    for (const UpgradeBoard::Row& row : rows) {
        switch (row.state) {
        case UpgradeBoard::RowState::Done: ++done; break;
        case UpgradeBoard::RowState::Failed: ++failed; break;
        case UpgradeBoard::RowState::Stopped: ++stopped; break;
        case UpgradeBoard::RowState::Waiting: ++waiting; break;
        case UpgradeBoard::RowState::Writing:
            ++writing;
            rate += row.bytesPerSecond;
            // Writing rows run side by side, so their rates add up but the longest time counts: 30
            // s and 50 s left give 50 s. Waiting rows add nothing to it.
            left = std::max(left, row.secondsLeft);
            break;
        }
    }
    std::string text = std::to_string(rows.size()) + " converters: " + std::to_string(done) + " done";
    if (failed) text += ", " + std::to_string(failed) + " failed";
    if (stopped) text += ", " + std::to_string(stopped) + " stopped";
    if (writing) text += ", " + std::to_string(writing) + " writing";
    if (waiting) text += ", " + std::to_string(waiting) + " waiting";
    if (rate > 0) text += "  " + (withRate ? RateText(rate) + "  " : std::string()) + DurationText(left) + " left";
    return text;
}

int TerminalRows(std::FILE* out) {
    winsize size{};
    // The call can succeed and still report 0 rows, hence the second test. std::atoi gives 0 for
    // text that is no number, so such a LINES falls through to 24.
    if (::ioctl(::fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
    if (const char* lines = std::getenv("LINES"); lines && std::atoi(lines) > 0) return std::atoi(lines);
    return 24;
}

}  // namespace

// The rows are created only here, so a row's index is the place of its label and stays valid for
// the board's life.
UpgradeBoard::UpgradeBoard(std::FILE* out, const std::vector<std::string>& labels) : out_(out) {
    for (const std::string& label : labels) {
        Row row;
        row.label = label;
        row.text = "waiting";
        rows_.push_back(std::move(row));
    }
}

int UpgradeBoard::Columns(std::FILE* out) {
    winsize size{};
    if (::ioctl(::fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (const char* columns = std::getenv("COLUMNS"); columns && std::atoi(columns) > 0) return std::atoi(columns);
    return 80;
}

// A terminal of 24 rows takes 22 converters. With a taller picture the cursor could not move back
// up to its first line, and a redraw would leave old lines behind.
bool UpgradeBoard::Fits(std::FILE* out, size_t rows) { return rows + 2 <= static_cast<size_t>(TerminalRows(out)); }

std::vector<std::string> UpgradeBoard::Lines(const std::vector<Row>& rows, int columns) {
    size_t labelWidth = 0;
    for (const Row& row : rows) labelWidth = std::max(labelWidth, Characters(row.label));
    // Fewer characters than the terminal has columns: a line as wide as the terminal leaves
    // the cursor past its edge, and some terminals wrap it there.
    const size_t width = columns > 1 ? static_cast<size_t>(columns - 1) : 1;
    // A writing row's figures: its percentage and step, then its rate and time left.
    const auto figures = [](const Row& row, bool withRate) {
        char percent[8];
        // The cast drops the fraction, so 100% appears only when everything is written. Three
        // places keep the figures aligned from 0 to 100.
        std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(std::clamp(row.fraction, 0.0, 1.0) * 100));
        std::string text = std::string(percent) + "  " + row.step;
        if (row.bytesPerSecond > 0)
            text += (withRate ? "  " + RateText(row.bytesPerSecond) + "  " : std::string("  ")) +
                    DurationText(row.secondsLeft) + " left";
        return text;
    };
    // say and end clear the step, which is how their text takes the place of the figures.
    const auto writing = [](const Row& row) { return row.state == RowState::Writing && !row.step.empty(); };
    // One bar width for every row, as wide as the widest row's figures leave room for: at most
    // 24 marks, and none narrower than 8. Without room for a bar, the rates go first.
    size_t widest = 0, widestWithoutRate = 0;
    for (const Row& row : rows)
        if (writing(row)) {
            widest = std::max(widest, Characters(figures(row, true)));
            widestWithoutRate = std::max(widestWithoutRate, Characters(figures(row, false)));
        }
    const size_t labels = labelWidth + 2;
    const auto room = [&](size_t figuresWidth) {
        // Compared before subtracting, since an unsigned difference would wrap. With a width of
        // 79, labels of 22 and figures of 40, 65 are used and 14 marks remain.
        const size_t used = labels + figuresWidth + 3;  // "[", "] "
        return width > used ? std::min<size_t>(width - used, 24) : 0;
    };
    const size_t bar = room(widest) >= 8 ? room(widest) : 0;
    // With a width of 79 and labels of 22, figures up to 46 leave room for a bar; from 47 to 57
    // the bar goes but the rate stays; from 58 the rate goes as well.
    const bool withRate = bar > 0 || labels + widest <= width;
    std::vector<std::string> lines;
    for (const Row& row : rows) {
        std::string line = row.label + std::string(labelWidth - Characters(row.label), ' ') + "  ";
        if (!writing(row)) {
            lines.push_back(Cut(line + row.text, width));
            continue;
        }
        if (bar > 0) {
            // The clamp keeps `filled` within `bar`, so the count of blanks after it cannot wrap
            // below zero.
            const auto filled = static_cast<size_t>(std::clamp(row.fraction, 0.0, 1.0) * static_cast<double>(bar));
            line += "[" + std::string(filled, '#') + std::string(bar - filled, ' ') + "] ";
        }
        lines.push_back(Cut(line + figures(row, withRate), width));
    }
    const std::string summary = Summary(rows, true);
    // A summary too wide for the line first loses its rate, and is cut only if it is still too
    // wide.
    lines.push_back(Cut(Characters(summary) <= width ? summary : Summary(rows, false), width));
    return lines;
}

void UpgradeBoard::update(size_t row, double fraction, const std::string& step, double bytesPerSecond,
                          double secondsLeft, bool force) {
    std::lock_guard lock(mutex_);
    if (row >= rows_.size() || finished_) return;
    Row& r = rows_[row];
    // A progress report that arrives after end must not turn a finished row back into a writing
    // one.
    if (r.state != RowState::Waiting && r.state != RowState::Writing) return;
    r.state = RowState::Writing;
    r.fraction = fraction;
    r.step = step;
    r.bytesPerSecond = bytesPerSecond;
    r.secondsLeft = secondsLeft;
    // The limit is shared by all rows. A change that is not drawn now is already stored and
    // appears with the next picture, whichever row causes it.
    if (force || Clock::now() - drawn_ >= std::chrono::milliseconds(100)) drawLocked();
}

void UpgradeBoard::say(size_t row, const std::string& text) {
    std::lock_guard lock(mutex_);
    if (row >= rows_.size() || finished_) return;
    Row& r = rows_[row];
    if (r.state != RowState::Waiting && r.state != RowState::Writing) return;
    r.state = RowState::Writing;
    r.step.clear();
    r.text = text;
    drawLocked();
}

void UpgradeBoard::end(size_t row, const std::string& text, RowState state) {
    std::lock_guard lock(mutex_);
    if (row >= rows_.size() || finished_) return;
    Row& r = rows_[row];
    // Taken from any earlier state, so a row that was still waiting can end directly, as when its
    // upgrade does not start.
    r.state = state;
    r.step.clear();
    r.bytesPerSecond = 0;
    r.text = text;
    drawLocked();
}

void UpgradeBoard::printAbove(const std::string& text) {
    std::lock_guard lock(mutex_);
    // Over the picture, from its first line: the message, then the picture anew below it.
    if (drawnLines_ > 0) std::fprintf(out_, "\033[%zuA\r\033[J", drawnLines_);
    std::fprintf(out_, "%s\n", text.c_str());
    // The old picture is erased, so the next one must start at the cursor; moving up again would
    // overwrite the message.
    drawnLines_ = 0;
    if (finished_)
        std::fflush(out_);
    else
        drawLocked();
}

void UpgradeBoard::finish() {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    // Drawn before the flag is set and without the time limit, so changes held back by update
    // still reach the last picture.
    drawLocked();
    finished_ = true;
}

// The caller must hold `mutex_`; locking it again here would deadlock, as std::mutex is not
// recursive.
void UpgradeBoard::drawLocked() {
    drawn_ = Clock::now();
    std::string picture;
    if (drawnLines_ > 0) picture += "\033[" + std::to_string(drawnLines_) + "A";
    // The width is read anew for each picture, so the lines follow a resized terminal.
    const std::vector<std::string> lines = Lines(rows_, Columns(out_));
    // The escape at the end of each line clears what a longer earlier line left there.
    for (const std::string& line : lines) picture += "\r" + line + "\033[K\n";
    std::fputs(picture.c_str(), out_);
    std::fflush(out_);
    drawnLines_ = lines.size();
}

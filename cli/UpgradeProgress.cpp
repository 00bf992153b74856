/*
 * Turns the callbacks of a running upgrade into one of four outputs: plain log lines, a redrawn
 * terminal bar, a board row or JSON events. The constructor fixes the choice through terminal_,
 * board_ and json_, and the callbacks branch on these. An image start resets the per-image state,
 * steps and acknowledged blocks advance it, and draw() derives the rate and time left from done_,
 * total_ and start_. With a board out_ is null, so no path may print in that mode.
 */
#include "cli/UpgradeProgress.h"

#include "cli/ProgressFigures.h"
#include "upgrade/core/IapFrames.h"

#include <algorithm>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

UpgradeProgress::UpgradeProgress(std::FILE* out, bool terminal, int64_t totalBytes, int images)
    : out_(out), terminal_(terminal), total_(totalBytes), images_(images) {}

UpgradeProgress::UpgradeProgress(UpgradeBoard& board, size_t row, int64_t totalBytes, int images)
    : out_(nullptr), terminal_(true), total_(totalBytes), images_(images), board_(&board), row_(row) {}

void UpgradeProgress::line(const std::string& text, bool indented) {
    const std::string shown = label_.empty() ? (indented ? "  " : "") + text : label_ + ": " + text;
    std::fprintf(out_, "%s\n", shown.c_str());
    std::fflush(out_);
}

UpgradeProgress::UpgradeProgress(std::FILE* out, const progress_events::Converter& converter, int64_t totalBytes,
                                 int images)
    : out_(out), terminal_(false), total_(totalBytes), images_(images), json_(converter) {
    progress_events::Write(out_, progress_events::Started(*json_, images_, total_));
}

const char* UpgradeProgress::StepName(uint8_t command) {
    namespace iap = flashlane::iap;
    switch (command) {
    case iap::kFpgaBegin: return "begin";
    case iap::kFpgaPrepare: return "prepare";
    case iap::kFpgaErase: return "erase";
    case iap::kFpgaBlock: case iap::kMcuBlock: return "data";
    case iap::kFpgaFinish: case iap::kMcuFinish: return "finish";
    case iap::kMcuEnter: return "switch to the loader";
    case iap::kMcuStart: return "start (erase)";
    case iap::kMcuEnd: return "end of data";
    default: return "step";
    }
}

std::string UpgradeProgress::BarLine(double fraction, const std::string& step, double bytesPerSecond,
                                     double secondsLeft, int columns) {
    // The clamp keeps both fill counts from going negative and the percentage within its 8-byte
    // buffer. A fraction of 0.5 gives 12 of the 24 cells and " 50%".
    fraction = std::clamp(fraction, 0.0, 1.0);
    constexpr int kWidth = 24;
    const int filled = static_cast<int>(fraction * kWidth);
    std::string line = "[" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(kWidth - filled), ' ') + "] ";
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100));
    line += percent;
    line += "  " + step;
    if (bytesPerSecond > 0) line += "  " + RateText(bytesPerSecond) + "  " + DurationText(secondsLeft) + " left";
    // With 80 columns a longer line is cut to 79 characters; a width of 0 or 1 leaves it whole.
    if (columns > 1 && line.size() >= static_cast<size_t>(columns)) line.resize(static_cast<size_t>(columns - 1));
    return line;
}

std::string UpgradeProgress::boardStep() const {
    // A note's first clause ("switched to its loader"), or the image and the step.
    if (!noteText_.empty()) return noteText_.substr(0, noteText_.find(';'));
    return std::string(mcu_ ? "MCU" : "FPGA") + " " + std::to_string(image_) + "/" + std::to_string(images_) + " " +
           StepName(step_);
}

std::string UpgradeProgress::stepText() const {
    if (!noteText_.empty()) return noteText_;
    return std::string(mcu_ ? "MCU" : "FPGA") + " image " + std::to_string(image_) + "/" + std::to_string(images_) +
           " " + StepName(step_);
}

void UpgradeProgress::imageStarting(const flashlane::SingleFileInfo& record) {
    // With three images of which the second is skipped, written_ is 1 when the third starts. The
    // last image is never counted, as no start follows it.
    if (image_ > 0 && !skipped_) ++written_;  // the upgrade goes on only after an image's last step
    skipped_ = false;
    touched_ = false;
    ++image_;
    mcu_ = flashlane::KindOf(record) == flashlane::ImageKind::Mcu;
    imageName_ = flashlane::FieldText(record.name);
    // Makes the first step of this image count as new even when it repeats the last command of the
    // previous one.
    step_ = 0;
    if (json_)
        progress_events::Write(out_, progress_events::Image(*json_, record, image_, images_));
    else if (!terminal_)
        line(std::string(mcu_ ? "MCU" : "FPGA") + " image " + std::to_string(image_) + "/" + std::to_string(images_) +
                 " \"" + imageName_ + "\": " + std::to_string(record.size) + " bytes",
             false);
}

void UpgradeProgress::stepStarting(uint8_t command) {
    if (!started_) {
        started_ = true;
        // Timing starts with the first step, so that time spent before it does not lower the rate.
        start_ = Clock::now();
    }
    if (command == flashlane::iap::kMcuStart) inLoader_ = true;
    namespace iap = flashlane::iap;
    if (command == iap::kFpgaErase || command == iap::kFpgaBlock || command == iap::kFpgaFinish) touched_ = true;
    if (command == step_) return;  // the next block of the same data step
    step_ = command;
    noteText_.clear();
    if (json_) {
        progress_events::Write(out_, progress_events::Step(*json_, command, StepName(command), image_));
    } else if (terminal_) {
        draw(true);
    } else {
        line(StepName(command), true);
    }
}

void UpgradeProgress::blockAcknowledged(int bytes) {
    done_ += bytes;
    if (json_) {
        // An event goes out only when the whole percentage changes: with total_ 1000, going from
        // 425 to 429 bytes stays at 42 and writes nothing. percent_ starts at -1, so the first
        // block reports even at 0.
        const int percent = total_ > 0 ? static_cast<int>(done_ * 100 / total_) : 0;
        if (percent != percent_) progress_events::Write(out_, progress_events::Data(*json_, done_, total_, rate()));
        percent_ = percent;
        return;
    }
    draw(false);
}

void UpgradeProgress::upgradeEnded(const flashlane::UpgradeOutcome& outcome) {
    if (json_) progress_events::Write(out_, progress_events::Ended(*json_, outcome));
}

double UpgradeProgress::rate() const {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    // 0 stands for not known yet: BarLine() then leaves out the rate and the time left.
    return elapsed > 0.2 && done_ > 0 ? done_ / elapsed : 0;
}

void UpgradeProgress::imageSkipped(const flashlane::SingleFileInfo& record) {
    skipped_ = true;
    // Skipped bytes count as done, or the bar could not reach 100%.
    done_ += std::max(0, record.size);
    if (json_) {
        progress_events::Write(out_, progress_events::Skipped(*json_, image_));
        return;
    }
    if (!terminal_) line("skipped: the MCU runs its loader, which takes no FPGA image", true);
    draw(true);
}

void UpgradeProgress::note(const std::string& text) {
    if (json_) {
        progress_events::Write(out_, progress_events::Note(*json_, text));
        return;
    }
    if (board_) {
        noteText_ = text;
        draw(true);
        return;
    }
    // Closes the bar's line so that the note does not run on from it; the next draw starts a new
    // bar below.
    if (terminal_ && lineOpen_) std::fprintf(out_, "\n");
    lineOpen_ = false;
    line(text, true);
}

void UpgradeProgress::draw(bool force) {
    if (!terminal_) return;
    const auto now = Clock::now();
    // Unforced calls redraw at most ten times a second; steps, notes and skips force a redraw so
    // that they show at once.
    if (!force && now - drawn_ < std::chrono::milliseconds(100)) return;
    drawn_ = now;
    const double bytesPerSecond = rate();
    const double fraction = total_ > 0 ? static_cast<double>(done_) / static_cast<double>(total_) : 0;
    // With 250000 of 1000000 bytes done at 25000 bytes/s, 30 seconds are left.
    const double left = bytesPerSecond > 0 ? static_cast<double>(total_ - done_) / bytesPerSecond : 0;
    if (board_) {
        // The board cuts the row to the terminal with its label.
        board_->update(row_, fraction, boardStep(), bytesPerSecond, left, force);
        return;
    }
    std::fprintf(out_, "\r%s\033[K",
                 BarLine(fraction, stepText(), bytesPerSecond, left, UpgradeBoard::Columns(out_)).c_str());
    std::fflush(out_);
    lineOpen_ = true;
}

void UpgradeProgress::finish() {
    if (board_) return;  // the board ends the row with the upgrade's outcome
    if (terminal_ && lineOpen_) {
        // Forced, as the limit in draw() may have dropped the last block's update.
        draw(true);
        std::fprintf(out_, "\n");
    }
    lineOpen_ = false;
    std::fflush(out_);
}

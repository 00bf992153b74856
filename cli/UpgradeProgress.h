#pragma once
// How korventa shows a running upgrade. On a terminal: one line, redrawn with a carriage
// return, with the step, the percentage of the package's data written, the rate and the time
// left. Otherwise (a log, a pipe): one line per step, so that a log stays readable, never a
// carriage return. With --progress=json: one JSON object per event instead (ProgressEvents).
// With several converters at once: on a terminal, each its row of a board (UpgradeBoard);
// otherwise each line names its converter.

#include "cli/ProgressEvents.h"
#include "cli/UpgradeBoard.h"
#include "upgrade/core/UpgradeObserver.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

class UpgradeProgress : public flashlane::UpgradeObserver {
public:
    // `totalBytes`: the data of every image of the package; `images`: their number.
    UpgradeProgress(std::FILE* out, bool terminal, int64_t totalBytes, int images);
    // The JSON events of `converter` on `out` in place of the text.
    UpgradeProgress(std::FILE* out, const progress_events::Converter& converter, int64_t totalBytes, int images);
    // Row `row` of `board`, which must outlive the progress.
    UpgradeProgress(UpgradeBoard& board, size_t row, int64_t totalBytes, int images);

    // Lines (not on a terminal) begin with `label` ("1 KV4470 /dev/hidraw1: begin").
    void setLabel(std::string label) { label_ = std::move(label); }

    void imageStarting(const flashlane::SingleFileInfo& record) override;
    void stepStarting(uint8_t command) override;
    void blockAcknowledged(int bytes) override;
    void imageSkipped(const flashlane::SingleFileInfo& record) override;
    void upgradeEnded(const flashlane::UpgradeOutcome& outcome) override;

    // A line of its own about the current image ("switched to its loader; ...").
    void note(const std::string& text);
    // Ends the progress line (a terminal's line is left as it stands, with a new line).
    void finish();

    // Whether the first report that changes the converter has been sent.
    bool transferStarted() const { return started_; }
    // The image under way (1-based; 0 before the first) and the images of the package.
    int image() const { return image_; }
    int images() const { return images_; }
    // The images before the one under way that were written in full (skipped ones are not).
    int imagesWritten() const { return written_; }
    // A report that rewrites the FPGA image under way has gone out (its erase step or later).
    bool fpgaImageTouched() const { return touched_; }
    // The image being written: MCU (after its switch to the loader) or FPGA. Any thread (the
    // Ctrl-C watch asks while the upgrade runs).
    bool writingMcu() const { return mcu_; }
    bool inLoader() const { return inLoader_; }

    // The step a command byte stands for ("erase", "data", ...).
    static const char* StepName(uint8_t command);
    // "[####      ]  42%  FPGA 1/2 data  112.0 KiB/s  0:07 left", cut to fewer than
    // `columns` characters: a line as wide as the terminal would wrap, and the carriage
    // return would then redraw only its last row.
    static std::string BarLine(double fraction, const std::string& step, double bytesPerSecond, double secondsLeft,
                               int columns);

private:
    void draw(bool force);
    // One line of the output, with the converter's label when it has one.
    void line(const std::string& text, bool indented);
    std::string stepText() const;
    std::string boardStep() const;
    double rate() const;

    std::FILE* out_;
    bool terminal_;
    int64_t total_;
    int images_;
    int image_ = 0;
    std::atomic<bool> mcu_{false};
    std::atomic<bool> inLoader_{false};
    bool started_ = false;
    int written_ = 0;
    bool skipped_ = false;
    bool touched_ = false;
    int64_t done_ = 0;
    uint8_t step_ = 0;
    std::string imageName_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point drawn_;
    bool lineOpen_ = false;
    std::optional<progress_events::Converter> json_;
    UpgradeBoard* board_ = nullptr;
    size_t row_ = 0;
    std::string label_;
    std::string noteText_;  // a note shown in the board's row until the next step
    int percent_ = -1;  // the last percentage a JSON event gave
};

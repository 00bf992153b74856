/*
 * Ties an upgrade's progress to the Ctrl-C watch: the first step arms it with a callback that
 * builds the warning from the current state, and disarm() withdraws it.
 */
#include "cli/WatchedProgress.h"

#include "cli/InterruptWatch.h"

void WatchedProgress::disarm() {
    // armed_ is 0 when not armed, so a second call, such as the destructor's, does nothing. The
    // callback holds this object, which must not die while armed.
    if (InterruptWatch* watch = InterruptWatch::Instance(); watch && armed_) watch->disarm(armed_);
    armed_ = 0;
}

void WatchedProgress::stepStarting(uint8_t command) {
    InterruptWatch* watch = InterruptWatch::Instance();
    // Must come before the base call, which sets started_: after it transferStarted() is true and
    // nothing would be armed.
    if (!transferStarted() && watch) armed_ = watch->arm([this] { return explanation(); });
    UpgradeProgress::stepStarting(command);
}

std::string WatchedProgress::explanation() const {
    const char* again = " Press Ctrl-C again to stop; without it the upgrade goes on.";
    const std::string start = "korventa: " + (who_.empty() ? std::string() : who_ + ": ");
    if (writingMcu())
        return start + (who_.empty() ? "the converter " : "") +
               (inLoader() ? std::string("runs its loader and its MCU firmware is only partly written")
                           : std::string("is switching to its loader")) +
               ". Stopping now leaves it in its loader: it works as a converter again only once an upgrade has "
               "completed." + again;
    return start + (who_.empty() ? "the FPGA image is being written" : "its FPGA image is being written") +
           ". Stopping now leaves it partly written: the converter's FPGA may not start until an upgrade has "
           "completed." + again;
}

#pragma once
// An upgrade's progress that Ctrl-C watches: it is armed at the first report that changes
// the converter, and from then on the first Ctrl-C says what stopping would leave behind.

#include "cli/UpgradeProgress.h"

#include <string>

class WatchedProgress : public UpgradeProgress {
public:
    using UpgradeProgress::UpgradeProgress;
    ~WatchedProgress() override { disarm(); }

    // The converter named in the Ctrl-C text ("2 KV4470 /dev/hidraw3"); none with one converter.
    void setWho(std::string who) { who_ = std::move(who); }
    // The upgrade has ended: this one is no longer watched (the others stay so).
    void disarm();
    void stepStarting(uint8_t command) override;
    // What stopping now leaves behind, and how to stop.
    std::string explanation() const;

private:
    int armed_ = 0;  // the watch's id while armed
    std::string who_;
};

#pragma once
// A Flashlane core on simulated converters with the fixed waits shortened.

#include "simulator/LinkTiming.h"
#include "simulator/LoaderSimulation.h"
#include "tests/upgrade/core/FakeUpgradeUi.h"
#include "upgrade/core/UpgradeTool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

inline flashlane::UpgradeTiming FastTiming() {
    using std::chrono::milliseconds;
    flashlane::UpgradeTiming timing;
    timing.rescanWait = milliseconds(100);
    timing.writeLimit = milliseconds(200);
    timing.replyLimit = milliseconds(150);
    timing.slowReplyLimit = milliseconds(250);
    timing.monitorSlice = milliseconds(5);
    return timing;
}

// `fullSpeed`: on a link that takes the time of USB full speed (11 ms a report), or on one
// that takes none.
inline sim::BootloaderSetup FastLoader(bool fullSpeed = false) {
    sim::BootloaderSetup setup;
    // Leaves the bus 25 ms after acknowledging the enter command and is back 25 ms later,
    // well before the rescan; the acknowledgement has been read long before it leaves.
    setup.restartDelay = std::chrono::milliseconds(25);
    if (fullSpeed) setup.link = sim::FullSpeedLink();
    return setup;
}

// The name of a test run on both links, the parameter saying whether at full speed.
inline std::string LinkName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "FullSpeedLink" : "InstantLink";
}

class UpgradeFixture : public ::testing::Test {
protected:
    // The tool with its worker threads and removal notices running, as in the program.
    void makeTool(bool startWorkers = true) {
        tool = std::make_unique<flashlane::UpgradeTool>(simulation.backend(), ui, FastTiming());
        if (startWorkers) tool->StartLinkWorkers();
    }
    void TearDown() override { tool.reset(); }

    flashlane::UpgradeLink& link() { return tool->link(); }

    // Waits (pumping the UI thread's queue) until `done` holds or a second has passed.
    template <typename Pred>
    bool eventually(Pred done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            ui.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    sim::LoaderSimulation simulation;
    FakeUpgradeUi ui;
    std::unique_ptr<flashlane::UpgradeTool> tool;
};

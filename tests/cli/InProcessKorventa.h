#pragma once
// korventa's commands run in this process on a simulation the test can look into, with the
// upgrade's time limits shortened; with --sim-state DIR its converters are locked in DIR as
// the program locks them, so that another program can hold one.

#include "tests/cli/PortlessBackend.h"
#include "tests/cli/RunKorventa.h"

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ConverterAccess.h"
#include "platform/Trace.h"
#include "simulator/ProgramHid.h"
#include "simulator/Simulation.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

inline nlohmann::json Json(const std::string& text) {
    EXPECT_TRUE(nlohmann::json::accept(text)) << text;
    return nlohmann::json::parse(text, nullptr, false);
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class InProcess : public ::testing::Test {
protected:
    void SetUp() override { platform::SetTraceEnabled(false); }

    KorventaRun run(const std::vector<std::string>& args) {
        using std::chrono::milliseconds;
        const ParsedCommandLine parsed = ParseCommandLine(args);
        EXPECT_TRUE(parsed.options);
        if (!parsed.options) return {};
        Options options = *parsed.options;
        flashlane::UpgradeTiming timing;
        timing.writeLimit = milliseconds(200);
        timing.replyLimit = milliseconds(150);
        timing.slowReplyLimit = milliseconds(250);
        options.upgradeTiming = timing;
        options.loaderWait = milliseconds(1000);
        simulation = std::make_unique<sim::Simulation>(options.simulation);
        PortlessBackend portless(simulation->backend());
        sim::ProgramHid hid;
        hid.lockConversations(options.simulation.stateDir, "korventa");
        ConverterAccess access(hid.use(hidePorts ? static_cast<platform::HidBackend*>(&portless) : &simulation->backend()));
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        KorventaRun result;
        result.status = RunCommand(access, options);
        std::fflush(stdout);
        result.out = ::testing::internal::GetCapturedStdout();
        result.err = ::testing::internal::GetCapturedStderr();
        return result;
    }

    std::shared_ptr<sim::BootloaderDevice> loader(size_t converter = 0) {
        return simulation->converters().at(converter)->loader();
    }

    std::unique_ptr<sim::Simulation> simulation;
    bool hidePorts = false;  // the devices as a system shows them whose sysfs cannot say their USB ports
};

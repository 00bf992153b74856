#pragma once
// What the command line asks korventa to do.

#include "simulator/Simulation.h"
#include "upgrade/core/UpgradeTiming.h"

#include <chrono>
#include <optional>

#include <string>
#include <vector>

struct Options {
    std::string command;               // "list", "status", "get", "set", ...
    std::vector<std::string> devices;  // -d DEV, in order
    bool all = false;                  // --all
    bool json = false;                 // --json
    bool noQuery = false;              // list --no-query
    std::string progress;              // upgrade --progress=json: its events as JSON on stderr
    std::string model;                 // load, check --model MODEL: the file's model
    int jobs = 0;                      // -j N: converters served at once; 0: all
    std::vector<std::string> words;    // KEY..., KEY=VALUE..., TEXT, FILE, 1|2, MODEL
    std::vector<std::string> files;    // monitor, metrics: --file SETTINGS, at most one per model
    std::optional<int> expectCount;    // monitor --expect-count N
    std::string textfileDir;           // metrics --textfile DIR
    double interval = 5;               // watch --interval S: seconds between two looks
    sim::SimulationOptions simulation;  // its logFile (--sim-log) is moved to traceFile
    std::string traceFile;              // --trace FILE, or --sim-log FILE in a simulated run
    std::string replayFile;             // --replay FILE
    // The upgrade's time limits when not the program's own: tests shorten them. No option
    // of the command line sets them.
    std::optional<flashlane::UpgradeTiming> upgradeTiming;
    // How long the upgrade waits for a converter's loader after its switch, when not the
    // program's own 10 s: tests shorten it. No option sets it.
    std::optional<std::chrono::milliseconds> loaderWait;
};

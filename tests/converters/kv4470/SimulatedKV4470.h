#pragma once
// A control panel state with one simulated KV4470 scanned, selected and opened, handed to
// the pages as the main dialog hands its own. The pauses of the PC-control check are
// recorded instead of slept.

#include "devicelink/DeviceDiscovery.h"
#include "converters/models/ControlPanelState.h"
#include "converters/models/ModelTable.h"
#include "simulator/KV4470Device.h"
#include "simulator/Simulation.h"

#include <chrono>
#include <memory>
#include <vector>

struct SimulatedKV4470 {
    sim::Simulation sim;
    std::shared_ptr<sim::KV4470Device> device;
    ControlPanelState state;
    std::vector<std::chrono::milliseconds> waits;

    explicit SimulatedKV4470(const sim::DeviceSetup& setup = {}) {
        device = sim.add<sim::KV4470Device>(setup);
        ScanDevices(sim.backend(), state.deviceTable, IsConverterModel);
        state.selectedDevice = 1;
        OpenDevice(sim.backend(), state.deviceTable[0]);
        state.wait = [this](std::chrono::milliseconds pause) { waits.push_back(pause); };
    }
    SimulatedKV4470(const SimulatedKV4470&) = delete;
    SimulatedKV4470& operator=(const SimulatedKV4470&) = delete;

    // The command byte [17] of every frame the device accepted, in order.
    std::vector<uint8_t> commands() const {
        std::vector<uint8_t> out;
        for (const auto& frame : device->acceptedFrames()) out.push_back(frame[17]);
        return out;
    }

    // Frames the device accepted whose command byte is `command`.
    std::vector<std::vector<uint8_t>> framesWith(uint8_t command) const {
        std::vector<std::vector<uint8_t>> frames;
        for (const auto& frame : device->acceptedFrames())
            if (frame[17] == command) frames.push_back(frame);
        return frames;
    }
};

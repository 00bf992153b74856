#pragma once
// A control panel state with one simulated KV6580 scanned, selected and opened.

#include "converters/models/ControlPanelState.h"
#include "devicelink/DeviceDiscovery.h"
#include "converters/models/ModelTable.h"
#include "converters/kv6580/KV6580Reply.h"
#include "simulator/KV6580Device.h"
#include "simulator/Simulation.h"

#include <memory>
#include <vector>

struct SimulatedKV6580 {
    sim::Simulation sim;
    std::shared_ptr<sim::KV6580Device> device;
    ControlPanelState state;

    explicit SimulatedKV6580(const sim::DeviceSetup& setup = {}) {
        device = sim.add<sim::KV6580Device>(setup);
        ScanDevices(sim.backend(), state.deviceTable, IsConverterModel);
        state.selectedDevice = 1;
        OpenDevice(sim.backend(), state.deviceTable[0]);
    }

    // Frames the device accepted, whose command byte [17] is `command`.
    std::vector<std::vector<uint8_t>> framesWith(uint8_t command) const {
        std::vector<std::vector<uint8_t>> frames;
        for (auto& frame : device->acceptedFrames())
            if (frame[17] == command) frames.push_back(frame);
        return frames;
    }
};

#pragma once
// A control panel state with one simulated KV6581 scanned, selected and opened. The check's
// 50 ms pauses are recorded rather than slept.

#include "devicelink/CommandFrame.h"
#include "devicelink/DeviceDiscovery.h"
#include "converters/models/ControlPanelState.h"
#include "converters/models/ModelTable.h"
#include "simulator/KV6581Device.h"
#include "simulator/Simulation.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SimulatedKV6581 {
    sim::Simulation sim;
    std::shared_ptr<sim::KV6581Device> device;
    ControlPanelState state;
    std::vector<std::chrono::milliseconds> waits;

    explicit SimulatedKV6581(const sim::DeviceSetup& setup = {}) {
        device = sim.add<sim::KV6581Device>(setup);
        ScanDevices(sim.backend(), state.deviceTable, IsConverterModel);
        state.selectedDevice = 1;
        OpenDevice(sim.backend(), state.deviceTable[0]);
        state.wait = [this](std::chrono::milliseconds pause) { waits.push_back(pause); };
    }

    static sim::DeviceSetup Named(const std::string& name) {
        sim::DeviceSetup setup;
        setup.name = name;
        return setup;
    }

    // Frames the device accepted, whose byte [17] is `command` (0x8A: the long frames).
    std::vector<std::vector<uint8_t>> framesWith(uint8_t command) const {
        std::vector<std::vector<uint8_t>> frames;
        for (auto& frame : device->acceptedFrames())
            if (frame[17] == command) frames.push_back(frame);
        return frames;
    }

    // The extended setting commands the device accepted, as (command, value), reads left out.
    std::vector<std::pair<uint8_t, uint8_t>> settingCommands() const {
        std::vector<std::pair<uint8_t, uint8_t>> commands;
        for (auto& frame : device->acceptedFrames()) {
            const uint8_t command = frame[frame::kCommand];
            if (command != 0x80 && command != kLongFrameClass) commands.emplace_back(command, frame[frame::kExtValue]);
        }
        return commands;
    }

    // The eight bytes of each long settings frame the device accepted.
    std::vector<std::vector<uint8_t>> settingsFrames() const {
        std::vector<std::vector<uint8_t>> payloads;
        for (auto& frame : framesWith(kLongFrameClass))
            if (frame[frame::kLongSubCommand] == kLongSettingsSubCommand)
                payloads.emplace_back(frame.begin() + frame::kLongData,
                                      frame.begin() + frame::kLongData + kLongSettingsSize);
        return payloads;
    }

    // The long name frames' names, as the bytes before their zero.
    std::vector<std::string> namesSent() const {
        std::vector<std::string> names;
        for (auto& frame : framesWith(0x8A))
            if (frame[21] == 0x8A) names.emplace_back(reinterpret_cast<const char*>(frame.data() + 22));
        return names;
    }
};

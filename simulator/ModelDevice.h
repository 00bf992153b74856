#pragma once
#include "simulator/ConverterDevice.h"
#include "simulator/DeviceState.h"

#include <array>

namespace sim {

// What the models with custom setting slots share: their settings and the two slots the
// device keeps settings in.
template <typename Settings>
class ModelDevice : public ConverterDevice {
public:
    Settings settings() const {
        std::lock_guard lock(mutex_);
        return settings_;
    }
    void setSettings(const Settings& settings) {
        std::lock_guard lock(mutex_);
        settings_ = settings;
    }
    Settings customSlot(int slot) const {  // 1 or 2
        std::lock_guard lock(mutex_);
        return slots_.at(static_cast<size_t>(slot - 1));
    }

protected:
    void writeModelState(StateFields& fields) const override {
        fields.emplace_back("settings", HexOf(settings_));
        fields.emplace_back("custom1", HexOf(slots_[0]));
        fields.emplace_back("custom2", HexOf(slots_[1]));
    }
    void readModelState(const std::string& key, const std::string& value) override {
        if (key == "settings") ReadHexOf(value, settings_);
        if (key == "custom1") ReadHexOf(value, slots_[0]);
        if (key == "custom2") ReadHexOf(value, slots_[1]);
    }

    // Called with the device locked: keeps the current settings as custom setting 1 or 2.
    void saveToSlot(uint8_t slot) {
        if (slot == 1 || slot == 2) slots_[slot - 1] = settings_;
    }

    Settings settings_{};

private:
    std::array<Settings, 2> slots_{};
};

}  // namespace sim

#pragma once
// What korventa asks of the converter cores besides one converter's transactions: the one
// scan of a command, opening a converter of it (a ConverterLink of its own), and what the
// models' descriptors say without a converter (settings files, names). The rest of the tool
// works on what this class and the links hand back and never calls a model's core itself.

#include "cli/ConverterLink.h"
#include "cli/SettingKeys.h"
#include "devicelink/DeviceDiscovery.h"
#include "platform/hid/HidBackend.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ConverterAccess {
public:
    explicit ConverterAccess(platform::HidBackend& backend);
    ConverterAccess(const ConverterAccess&) = delete;
    ConverterAccess& operator=(const ConverterAccess&) = delete;

    // The converters, in the order and with the filters of the main window's scan, from one
    // enumeration. nullopt when the set of HID interfaces cannot be obtained.
    std::optional<std::vector<ConverterInfo>> scan();
    const std::vector<ConverterInfo>& converters() const { return converters_; }
    // The HID backend it scans, for the firmware commands' own access.
    platform::HidBackend& backend() { return backend_; }

    // Opens a converter of the scan on a link of its own. Null with `failure` set when it
    // cannot be opened. May be called from several threads, for different converters.
    std::unique_ptr<ConverterLink> open(const ConverterInfo& converter, OpenFailure& failure);

    // What the device holds after a name has been sent (the staging cut applied).
    static std::string StagedName(const std::u16string& name);

    // What a settings file says of the models: `takers` hold at least one of its keys (the
    // panel's Load Settings takes such a file, a missing key reading as 0); `named` hold one
    // of its keys that no other model's file has. nullopt with `reason` when it cannot be read.
    struct FileModels {
        std::vector<uint16_t> takers;
        std::vector<uint16_t> named;
    };
    static std::optional<FileModels> SettingsFileModels(const std::filesystem::path& file, std::string& reason);
    // The keys whose rows the settings file holds.
    static bool KeyInSettingsFile(uint16_t model, const SettingKey& key);

    // The model of a name in any letter case ("kv4470"), and the name of a model.
    static std::optional<uint16_t> ModelByName(std::string_view name);
    static std::string ModelNameOf(uint16_t model);

    // Whether the name rules refuse a name character: '#' ends the name in the device's reply,
    // and a character outside the code page names travel in cannot reach the device.
    static bool NameCharacterRefused(char16_t c, std::string& why);
    static std::u16string NameFromUtf8(const std::string& text);

private:
    platform::HidBackend& backend_;
    std::vector<ConverterInfo> converters_;
};

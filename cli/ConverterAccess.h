#pragma once
// Everything korventa asks of the converter cores, in one place: scanning, opening, reading
// the state, the name, sending one setting as the page does in Auto Apply, applying all,
// the settings files, the custom slots, the defaults and the PC-control check. The rest of
// the tool works on what this class hands back and never calls a model's core itself.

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

struct ControlPanelState;
struct ConverterModel;

// One converter found by the scan.
struct ConverterInfo {
    int number = 0;       // device number, as the main window's buttons count them (1-based)
    uint16_t model = 0;   // HID version number
    std::string modelName;  // "KV4470"
    std::string path;       // the interface path the backend opens
    bool loaderIds = false; // enumerates with the IAP loader's own IDs (vendor 0x2EE4)
};

// One read-out of a status page.
struct ReadOut {
    const char* key;    // "firmware"
    const char* label;  // "Firmware Version"
    std::string text;   // as the page shows it, trailing blanks included
};

enum class PcControlResult { Accepted, Ignored, NotChecked };

struct FileResult {
    bool ok = false;
    std::string reason;  // why not
};

class ConverterAccess {
public:
    explicit ConverterAccess(platform::HidBackend& backend);
    ~ConverterAccess();
    ConverterAccess(const ConverterAccess&) = delete;
    ConverterAccess& operator=(const ConverterAccess&) = delete;

    // The converters, in the order and with the filters of the main window's scan. nullopt
    // when the set of HID interfaces cannot be obtained.
    std::optional<std::vector<ConverterInfo>> scan();
    const std::vector<ConverterInfo>& converters() const { return converters_; }
    // The HID backend it scans, for the firmware commands' own access.
    platform::HidBackend& backend() { return backend_; }

    // Opens converter `number` of the last scan, closing any other. False with `failure`
    // set when it cannot be opened.
    bool open(int number, OpenFailure& failure);
    void close();
    const ConverterInfo* current() const { return current_; }

    // Empties the name and record and reads the converter's full state. True when it
    // answered with its model's reply.
    bool refresh();

    // The record of the open converter's model and its size.
    uint8_t* record();
    size_t recordSize() const;
    // The name as the device last reported it (UTF-8), and as the status page shows it.
    std::string name() const;
    std::string shownName() const;
    std::string firmwareText() const;
    std::vector<ReadOut> readOuts() const;
    // The KV6580 reports its DIP switches in its record; the others do not.
    std::optional<bool> reportsPcControl() const;

    // Sends `row` of `key` as the page does in Auto Apply (the record takes the row first
    // where the page stores it). True when the device answered.
    bool sendSetting(const SettingKey& key, int row);
    // Sends every setting of the record in one apply-all frame (KV4470, KV6581). True when
    // the device answered.
    bool applyAll();
    bool hasApplyAll() const;

    // The name as it will go to the device; sends it. True when the device answered.
    bool sendName(const std::u16string& name);
    // What the device holds after a name has been sent (the staging cut applied).
    static std::string StagedName(const std::u16string& name);

    // Settings files of the open converter's model (KV4470, KV6581).
    bool hasSettingsFile() const;
    FileResult saveSettingsFile(const std::filesystem::path& file);
    FileResult loadSettingsFile(const std::filesystem::path& file);  // into the record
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

    // Save to Custom 1 or 2; Load Defaults (the record reset as the function page does, then
    // apply-all). True when the device answered.
    bool saveToCustom(int slot);
    // `defaults`, when given, receives the record as the defaults left it before it was sent.
    bool loadDefaults(std::vector<uint8_t>* defaults = nullptr);

    // The model of a name in any letter case ("kv4470"), and the name of a model.
    static std::optional<uint16_t> ModelByName(std::string_view name);
    static std::string ModelNameOf(uint16_t model);

    // Whether the name rules refuse a name character: '#' ends the name in the device's reply,
    // and a character outside the code page names travel in cannot reach the device.
    static bool NameCharacterRefused(char16_t c, std::string& why);
    static std::u16string NameFromUtf8(const std::string& text);

    // The panels' check that the converter takes settings from the computer (the name is
    // changed, read back and given back). KV6580: its record's DIP switch byte.
    PcControlResult checkPcControl();

private:
    bool answered(uint32_t before) const;

    platform::HidBackend& backend_;
    std::unique_ptr<ControlPanelState> state_;
    std::vector<ConverterInfo> converters_;
    const ConverterInfo* current_ = nullptr;
    const ConverterModel* model_ = nullptr;  // the open converter's descriptor
};

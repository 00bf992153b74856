#pragma once
// One open converter, as korventa serves it: its own state (record, name, reply buffer,
// handle) and the cores' transactions on it. One thread uses a link at a time; links of
// different converters run side by side.

#include "cli/SettingKeys.h"
#include "converters/common/ConverterModel.h"
#include "devicelink/DeviceDiscovery.h"
#include "platform/hid/HidBackend.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ConverterState;

// One converter found by the scan.
struct ConverterInfo {
    int number = 0;         // device number, as the main window's buttons count them (1-based)
    uint16_t model = 0;     // HID version number
    std::string modelName;  // "KV4470"
    std::string path;       // the interface path the backend opens
    std::string port;       // the USB port ("1-1.3") when the backend reports it
    // The interface's identifying text: a converter plugged in again, even at the same path
    // and port, has another (the kernel numbers each HID device anew).
    std::string interfacePath;
    bool loaderIds = false; // enumerates with the IAP loader's own IDs (vendor 0x2EE4)
};

enum class PcControlResult { Accepted, Ignored, NotChecked };

struct FileResult {
    bool ok = false;
    std::string reason;  // why not
};

class ConverterLink {
public:
    // Opens the converter at its scanned path. Null with `failure` set when it cannot be
    // opened or its model is unknown.
    static std::unique_ptr<ConverterLink> Open(platform::HidBackend& backend, const ConverterInfo& info,
                                               OpenFailure& failure);
    ~ConverterLink();
    ConverterLink(const ConverterLink&) = delete;
    ConverterLink& operator=(const ConverterLink&) = delete;

    const ConverterInfo& info() const { return info_; }

    // Empties the name and record and reads the converter's full state. True when it
    // answered with its model's reply.
    bool refresh();

    // The record of the converter's model and its size.
    uint8_t* record();
    size_t recordSize();
    // The name as the device last reported it (UTF-8), and as the status page shows it.
    std::string name();
    std::string shownName();
    std::string firmwareText();
    std::vector<ReadOut> readOuts();
    // The signal at the input, as the status page reads it.
    std::optional<InputReading> input();
    // Whether the DIP switches are at "Controls-PC", for a model whose record reports them.
    std::optional<bool> reportsPcControl();

    // Sends `row` of `key` as the page does in Auto Apply (the record takes the row first
    // where the page stores it). True when the device answered.
    bool sendSetting(const SettingKey& key, int row);
    // Sends every setting of the record in one apply-all frame (KV4470, KV6581). True when
    // the device answered.
    bool applyAll();
    bool hasApplyAll() const;

    // Sends the name. True when the device answered.
    bool sendName(const std::u16string& name);

    // The settings file of the converter's model (KV4470, KV6581).
    bool hasSettingsFile() const;
    FileResult saveSettingsFile(const std::filesystem::path& file);
    FileResult loadSettingsFile(const std::filesystem::path& file);  // into the record

    // Save to Custom 1 or 2; Load Defaults (the record reset as the function page does, then
    // apply-all). True when the device answered.
    bool saveToCustom(int slot);
    // `defaults`, when given, receives the record as the defaults left it before it was sent.
    bool loadDefaults(std::vector<uint8_t>* defaults = nullptr);

    // The panels' check that the converter takes settings from the computer (the name is
    // changed, read back and given back); a model that reports its DIP switches is read.
    PcControlResult checkPcControl();

private:
    ConverterLink(const ConverterInfo& info, const ConverterModel& model);

    ConverterInfo info_;
    const ConverterModel& model_;
    std::unique_ptr<ConverterState> state_;
};

#pragma once
// One converter model, described once: who it is on the bus, how its frames travel, where its
// record and name live in the state, how its reply is decoded, what its apply-all carries and
// which settings its file keeps. The model table lists one such constant per model; discovery,
// dispatch, the transactions, the pages, the simulator and every other front end read it.

#include "converters/common/ModelSetting.h"
#include "converters/common/SettingsFile.h"
#include "devicelink/DeviceLinkState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ConverterState;
struct ConverterModel;

// The HID version numbers of the models (DeviceModel).
constexpr uint16_t kModelKV4470 = 1;
constexpr uint16_t kModelKV6581 = 2;
constexpr uint16_t kModelKV6580 = 3;

using ModelList = std::span<const ConverterModel* const>;

// One read-out of a model's status page.
struct ReadOut {
    const char* key;    // "firmware"
    const char* label;  // "Firmware Version"
    std::string text;   // as the page shows it, trailing blanks included
};

// Where a model's full-state reply keeps the device's custom name.
struct NameFieldLayout {
    size_t offset;    // the opening '#'
    size_t capacity;  // most characters the name can have: the device keeps no more
};

// How a model's frames travel.
enum class FrameKind {
    Short,     // command frames (command, value); the name and the apply-all in data frames
    Extended,  // extended command frames (command, C9 F0, command, value); the name and the
               // apply-all in long frames
};

// The eight setting bytes of an apply-all, in frame order.
constexpr size_t kApplyAllSize = 8;
using ApplyAllBytes = std::array<uint8_t, kApplyAllSize>;

// A record as the bytes the settings file indexes.
template <typename Record>
std::span<uint8_t> RecordBytes(Record& record) {
    return {reinterpret_cast<uint8_t*>(&record), sizeof(Record)};
}

// The signal at a converter's input as its status page reads it: the format code the device
// reports and whether that code is a format (the page shows one) or no signal.
struct InputReading {
    uint8_t code = 0;
    bool signal = false;
};

struct ConverterModel {
    uint16_t versionNumber;  // HID release number of the model's interface
    const char* name;        // "KV4470": device buttons, the name shown for an unnamed device
    const char* traceName;   // "kv4470": begins the model's trace lines
    FrameKind frames = FrameKind::Short;
    uint8_t readAll = 0;       // the read-all command, also the command byte of its full-state reply
    uint8_t setName = 0;       // short frames: the data-frame command of the name
    uint8_t applyAll = 0;      // short frames: the data-frame command of the apply-all
    uint8_t saveToCustom = 0;  // keeps the settings in custom slot 1 or 2; 0: the model has none
    NameFieldLayout nameField{};
    // Fills the model's record and name in the converter's state from a full-state reply.
    void (*decode)(ConverterState& state, const ReplyBuffer& reply) = nullptr;
    // The model's custom name in the state.
    std::u16string& (*customName)(ConverterState& state) = nullptr;
    // The model's record in the state, as the bytes the settings file indexes.
    std::span<uint8_t> (*record)(ConverterState& state) = nullptr;
    // The apply-all's bytes from the record; null for a model without an apply-all.
    ApplyAllBytes (*applyAllBytes)(ConverterState& state) = nullptr;
    // Puts every setting back to its default; applyMode, firmware and input stay.
    void (*loadDefaults)(ConverterState& state) = nullptr;
    const char* settingsFile = nullptr;  // in the current directory; null: no settings file
    std::span<const SettingRow> settingRows{};
    // The settings the pages show and the command line sets, in page order.
    std::span<const ModelSetting> settings{};
    // Whether the firmware lists output formats as rows of the format index table; null for
    // a model without an output format list.
    bool (*indexedFormats)(uint8_t firmwareLo) = nullptr;
    // The record's firmware byte (its low part): some lists follow the firmware, so a record
    // with the newest firmware there holds the lists in force before a converter is read.
    size_t firmwareField = 0;
    // The firmware as the status page shows it ("Ver 1.2.4.4"), from the record.
    std::string (*firmwareText)(ConverterState& state) = nullptr;
    // The status page's read-outs, in page order, from the record.
    std::vector<ReadOut> (*readOuts)(ConverterState& state) = nullptr;
    // Whether the DIP switches are at "Controls-PC", for a model whose record reports them;
    // null for a model that is asked by the name check instead.
    bool (*dipAtPcControl)(ConverterState& state) = nullptr;
    // The input as the record reports it (the record's bytes, as `record` gives them).
    InputReading (*input)(std::span<const uint8_t> record) = nullptr;
};

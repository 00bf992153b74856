#pragma once
// The converter models, one constant entry each. Discovery, the device buttons, the reply
// dispatch, the panel hand-over and the simulator all read this table; nothing is installed
// at run time.

#include "devicelink/DeviceLinkState.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct ControlPanelState;

// Where a model's full-state reply keeps the device's custom name.
struct NameFieldLayout {
    size_t offset;    // the opening '#'
    size_t capacity;  // most characters the name can have: the device keeps no more
};

struct ModelEntry {
    uint16_t versionNumber;  // HID release number of the model's interface
    const char* name;        // "KV4470": device buttons, the name shown for an unnamed device
    uint8_t replyCommand;    // command byte of the model's full-state reply (also its read-all command)
    NameFieldLayout nameField;
    // Fills the model's record and name in the state from a full-state reply.
    void (*decode)(ControlPanelState& state, const ReplyBuffer& reply);
};

constexpr uint16_t kModelKV4470 = 1;
constexpr uint16_t kModelKV6581 = 2;
constexpr uint16_t kModelKV6580 = 3;

// The three models: KV4470 (1), KV6581 (2), KV6580 (3).
std::span<const ModelEntry> ModelTable();

// The entry of a version number or of a reply command byte in `models`; null when none.
const ModelEntry* FindModel(uint16_t versionNumber, std::span<const ModelEntry> models = ModelTable());
const ModelEntry* FindModelByReply(uint8_t replyCommand, std::span<const ModelEntry> models = ModelTable());
// The entry whose name is `name` in any letter case ("kv4470"); null when none.
const ModelEntry* FindModelByName(std::string_view name, std::span<const ModelEntry> models = ModelTable());

// Whether the version number is one of the table's models (discovery's filter).
bool IsConverterModel(uint16_t versionNumber);

// "KV4470", "KV6581", "KV6580"; null for a version number no model has.
const char* ModelName(uint16_t versionNumber, std::span<const ModelEntry> models = ModelTable());

#pragma once
// The converter models: the one constant descriptor of each, listed once. Discovery, the
// device buttons, the reply dispatch, the panel hand-over and the simulator all read this
// table; nothing is installed at run time.

#include "converters/common/ConverterModel.h"

#include <cstdint>
#include <span>
#include <string_view>

// The three models: KV4470 (1), KV6581 (2), KV6580 (3).
ModelList ModelTable();

// The model of a version number or of a reply command byte in `models`; null when none.
const ConverterModel* FindModel(uint16_t versionNumber, ModelList models = ModelTable());
const ConverterModel* FindModelByReply(uint8_t replyCommand, ModelList models = ModelTable());
// The model whose name is `name` in any letter case ("kv4470"); null when none.
const ConverterModel* FindModelByName(std::string_view name, ModelList models = ModelTable());

// Whether the version number is one of the table's models (discovery's filter).
bool IsConverterModel(uint16_t versionNumber);

// "KV4470", "KV6581", "KV6580"; null for a version number no model has.
const char* ModelName(uint16_t versionNumber, ModelList models = ModelTable());

/*
 * Keeps the fixed list of converter descriptors and looks them up by version number, reply byte or
 * name. The lookups share one linear search and take the list as an argument, so a caller can
 * search a table of its own.
 */
#include "converters/models/ModelTable.h"

#include "converters/kv4470/KV4470Model.h"
#include "converters/kv6580/KV6580Model.h"
#include "converters/kv6581/KV6581Model.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// The first match wins, so version numbers, read-all bytes and names must each be unique here.
constexpr std::array<const ConverterModel*, 3> kModels{&kKV4470Model, &kKV6581Model, &kKV6580Model};

template <typename Match>
const ConverterModel* Find(ModelList models, Match match) {
    // Each entry is dereferenced unchecked, so a list must not contain null pointers.
    const auto it = std::find_if(models.begin(), models.end(), [&](const ConverterModel* m) { return match(*m); });
    return it == models.end() ? nullptr : *it;
}

}  // namespace

ModelList ModelTable() { return kModels; }

const ConverterModel* FindModel(uint16_t versionNumber, ModelList models) {
    return Find(models, [&](const ConverterModel& m) { return m.versionNumber == versionNumber; });
}

const ConverterModel* FindModelByReply(uint8_t replyCommand, ModelList models) {
    // A reply carries the byte of the command that asked for it: 0x80 finds the KV6581.
    return Find(models, [&](const ConverterModel& m) { return m.readAll == replyCommand; });
}

const ConverterModel* FindModelByName(std::string_view name, ModelList models) {
    return Find(models, [&](const ConverterModel& m) {
        const std::string_view own = m.name;
        // The lengths are compared first because std::equal reads as many characters from the
        // given name as the model's own name has.
        return own.size() == name.size() &&
               std::equal(own.begin(), own.end(), name.begin(), [](char a, char b) {
                   // The casts matter because std::tolower is undefined for negative char values.
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

bool IsConverterModel(uint16_t versionNumber) { return FindModel(versionNumber) != nullptr; }

const char* ModelName(uint16_t versionNumber, ModelList models) {
    const ConverterModel* model = FindModel(versionNumber, models);
    return model ? model->name : nullptr;
}

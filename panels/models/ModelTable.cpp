/*
 * Holds the models in one constant table and looks them up by version number, reply command or
 * name. The lookups share one linear search and differ only in their test; callers may pass
 * another table in place of the built-in one.
 */
#include "panels/models/ModelTable.h"

#include "panels/models/KV4470Reply.h"
#include "panels/models/KV6580Reply.h"
#include "panels/models/KV6581Reply.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::array<ModelEntry, 3> kModels{{
    {kModelKV4470, "KV4470", kKV4470ReplyCommand, kKV4470NameField, DecodeKV4470Reply},
    {kModelKV6581, "KV6581", kKV6581ReplyCommand, kKV6581NameField, DecodeKV6581Reply},
    {kModelKV6580, "KV6580", kKV6580ReplyCommand, kKV6580NameField, DecodeKV6580Reply},
}};

// Returns the first match, so a duplicate key would hide the later entry. The pointer leads into
// the caller's table and is valid only as long as that table.
template <typename Match>
const ModelEntry* Find(std::span<const ModelEntry> models, Match match) {
    const auto it = std::find_if(models.begin(), models.end(), match);
    return it == models.end() ? nullptr : &*it;
}

}  // namespace

std::span<const ModelEntry> ModelTable() { return kModels; }

const ModelEntry* FindModel(uint16_t versionNumber, std::span<const ModelEntry> models) {
    return Find(models, [&](const ModelEntry& m) { return m.versionNumber == versionNumber; });
}

const ModelEntry* FindModelByReply(uint8_t replyCommand, std::span<const ModelEntry> models) {
    return Find(models, [&](const ModelEntry& m) { return m.replyCommand == replyCommand; });
}

const ModelEntry* FindModelByName(std::string_view name, std::span<const ModelEntry> models) {
    return Find(models, [&](const ModelEntry& m) {
        const std::string_view own = m.name;
        // The lengths are compared first because std::equal reads as many characters from name as
        // own has. For "kv447" against "KV4470", 5 is not 6, and the comparison stops before
        // reading past the end.
        return own.size() == name.size() &&
               std::equal(own.begin(), own.end(), name.begin(), [](char a, char b) {
                   // std::tolower is undefined for negative values, which a plain char can have,
                   // hence the casts.
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

bool IsConverterModel(uint16_t versionNumber) { return FindModel(versionNumber) != nullptr; }

const char* ModelName(uint16_t versionNumber, std::span<const ModelEntry> models) {
    const ModelEntry* model = FindModel(versionNumber, models);
    // Callers have to test for null before they print the result.
    return model ? model->name : nullptr;
}

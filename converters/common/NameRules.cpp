/*
 * Converts names between UTF-16 and the bytes sent to the device, and makes the texts shown for
 * names and firmware. StagedName and FitsStaging follow the same conversion as StageName, so they
 * foretell what a send will keep; a change to one must be made in all three.
 */
#include "converters/common/NameRules.h"

#include "platform/CodePage.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Without a zero character find returns npos, and substr then keeps the whole name.
std::u16string_view UpToZero(std::u16string_view name) { return name.substr(0, name.find(u'\0')); }

}  // namespace

size_t StageName(std::u16string_view name, NameStaging& staging) {
    staging.fill(0);
    const std::string bytes = platform::ToAnsiCodePage(UpToZero(name));
    // One byte is held back for the zero: 200 bytes are cut to 127 and 128 is returned.
    const size_t kept = std::min(bytes.size(), kNameStagingSize - 1);
    if (kept < bytes.size())
        platform::Trace("name cut from %d to %d bytes\n", static_cast<int>(bytes.size()), static_cast<int>(kept));
    std::memcpy(staging.data(), bytes.data(), kept);
    return kept + 1;
}

std::u16string StagedName(std::u16string_view name) {
    NameStaging staging;
    const size_t length = StageName(name, staging);
    return platform::FromAnsiCodePage(std::string_view(reinterpret_cast<const char*>(staging.data()), length - 1));
}

bool FitsStaging(std::u16string_view name) {
    return platform::ToAnsiCodePage(UpToZero(name)).size() < kNameStagingSize;
}

std::u16string ShownName(const std::u16string& name, const char* modelName) {
    if (name.size() <= 1) return std::u16string(modelName, modelName + std::strlen(modelName));
    return std::u16string(UpToZero(name));
}

// The result must differ from the present name, or reading it back would prove nothing: "Desk"
// becomes "!esk", and "!esk" becomes "@esk".
std::u16string ProbeName(const std::u16string& name) {
    if (name.empty()) return u"abc";
    std::u16string probe = name;
    probe[0] = probe[0] == u'!' ? u'@' : u'!';
    return probe;
}

std::string FirmwareText(uint8_t firmwareHi, uint8_t firmwareLo) {
    char text[32];
    std::snprintf(text, sizeof text, "Ver %d.%d.%d.%d", firmwareHi / 10, firmwareHi % 10, firmwareLo / 10,
                  firmwareLo % 10);
    return text;
}

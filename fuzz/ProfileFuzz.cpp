// A settings file from disk through the private-profile reader: any bytes parse, come back
// unchanged as text, and a value written into them reads back as written.

#include "fuzz/FuzzCheck.h"
#include "platform/PrivateProfile.h"
#include "platform/SettingByte.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::PrivateProfile profile = platform::ParsePrivateProfile(text);
    FUZZ_CHECK(profile.text() == text);
    (void)platform::ReadSettingByte(profile, "Page_Overlays", "Virtical Margin");
    if (profile.set("Page_Func", "Configuration", "42")) {
        FUZZ_CHECK(profile.value("Page_Func", "Configuration") == std::string("42"));
        const platform::PrivateProfile again = platform::ParsePrivateProfile(profile.text());
        FUZZ_CHECK(again.value("Page_Func", "Configuration") == std::string("42"));
    }
    return 0;
}

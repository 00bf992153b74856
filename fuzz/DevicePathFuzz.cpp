// The interface path parser, against the C library's scanf reading the same format: the
// fields must agree, and the kept texts stay within their bounds.

#include "devicelink/DevicePath.h"
#include "fuzz/FuzzCheck.h"
#include "platform/Trace.h"

#include <cstdio>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::SetTraceEnabled(false);
    // A path is a C string: it ends at its first zero byte.
    std::string path(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    const ParsedDevicePath parsed = ParseDevicePath(path);
    FUZZ_CHECK(parsed.instanceText.size() <= kInstanceTextMax);
    FUZZ_CHECK(parsed.tail.size() <= kPathTailMax);

    if (path.size() > kDevicePathMax) path.resize(kDevicePathMax);
    unsigned vid = 0, pid = 0, addr = 0;
    int index = 0, id = 0;
    static char instance[kDevicePathMax + 1], tail[kDevicePathMax + 1];
    instance[0] = tail[0] = '\0';
    std::sscanf(path.c_str(), "%*[^#]#vid_%x&pid_%x#%511[^&]&%x&%d&%d#%511s", &vid, &pid, instance, &addr, &index, &id,
                tail);
    FUZZ_CHECK(parsed.vid == vid && parsed.pid == pid && parsed.addr == addr);
    FUZZ_CHECK(parsed.index == index && parsed.id == id);
    FUZZ_CHECK(parsed.instanceText == std::string(instance).substr(0, kInstanceTextMax));
    FUZZ_CHECK(parsed.tail == std::string(tail).substr(0, kPathTailMax));
    return 0;
}

#pragma once
// Reading an interface path of the form "\\?\hid#vid_0483&pid_5750#7&1a2b3c&0&0000#{class}".

#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t kDevicePathMax = 511;
constexpr size_t kInstanceTextMax = 16;
constexpr size_t kPathTailMax = 63;

struct ParsedDevicePath {
    unsigned vid = 0;
    unsigned pid = 0;
    std::string instanceText;  // the text after the product ID, up to the first '&'
    uint32_t addr = 0;         // hexadecimal instance number
    int index = 0;
    int id = 0;
    std::string tail;  // the text after the next '#', up to white space
};

// Fields that the text does not supply stay zero or empty; parsing stops at the first part
// that does not fit, as a scanf of "%*[^#]#vid_%x&pid_%x#%[^&]&%x&%d&%d#%s" would.
ParsedDevicePath ParseDevicePath(std::string_view path);

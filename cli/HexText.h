#pragma once
// A number as korventa writes codes and addresses: "0x0041", "0x08000000".

#include <cstdint>
#include <cstdio>
#include <string>

inline std::string HexText(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

#pragma once
// The Scaling list's rows and the device's scaling codes: the code of a row is 15 - row
// with its four bits in reverse order.

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kKV6580ScalingRows = 14;

constexpr std::array<uint8_t, kKV6580ScalingRows> KV6580ScalingCodes = {
    0x0F, 0x07, 0x0B, 0x03, 0x0D, 0x05, 0x09, 0x01, 0x0E, 0x06, 0x0A, 0x02, 0x0C, 0x04,
};

// The first row whose code is `code`; row 0 when no row has it.
int KV6580ScalingRow(uint8_t code);

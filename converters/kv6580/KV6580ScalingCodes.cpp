/*
 * Searches the code table for a row; 0x08 matches none and gives row 0.
 */
#include "converters/kv6580/KV6580ScalingCodes.h"

int KV6580ScalingRow(uint8_t code) {
    for (int row = 0; row < kKV6580ScalingRows; ++row)
        if (KV6580ScalingCodes[static_cast<size_t>(row)] == code) return row;
    return 0;
}

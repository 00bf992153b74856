#pragma once
// What the KV6581's transactions do differently: the rule that turns an output format row into
// the device's format code. Refresh, name (a long data frame) and apply-all (a long settings
// frame) are the shared ones (ModelTransactions), driven by kKV6581Model.

#include "converters/kv6581/KV6581Status.h"

#include <cstdint>

// The device format code of an output format row. From firmware 17 on (second firmware
// byte) the row is one of the 24-row list and its code comes from the format index table;
// a row above 23 has no code there and gives 0x00 (Follow Input), with a trace line. Below
// firmware 17 the row is the code itself.
uint8_t KV6581FormatCode(const KV6581Status& status, uint8_t row);
